// The text form of a descriptor that --record writes and --play reads.
//
//   GMDESC 1
//   'pdOu' long 0
//   'pdRw' tdta 3C3F786D6C          raw bytes in hexadecimal
//   'stvK' UntF '#Prc' 50           unit, number
//   'stvA' enum 'tpPd' 'pdLw'       enumeration type, value
//   'xxxx' bool 1
//   'xxxx' doub 0.25
//   'xxxx' Objc 'clss' {            a nested descriptor, closed by a line "}"
//   }
//
// One item a line; codes are 'abcd' or 0x12345678; blank lines and lines starting with
// # are ignored.
#pragma once

#include <string>

#include "tools/host/Descriptor.h"

namespace gm::filterhost {

std::string FormatDescriptorText(const CDescriptor& descriptor);
// False, with the line and the reason, for text that is not a descriptor.
bool ParseDescriptorText(const std::string& text, CDescriptor& out, std::string& error);

}  // namespace gm::filterhost
