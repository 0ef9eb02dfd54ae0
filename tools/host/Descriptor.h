// The emulated host's scripting descriptors: an ordered list of keyed, typed values,
// the one model behind both the action descriptor suite and the read and write
// descriptor procedures, so that what a module writes through one it can read through
// the other.
//
// Handle bytes (what AsHandle and closeWriteDescriptorProc put into a handle, and what
// HandleToDescriptor and openReadDescriptorProc read), all integers little-endian:
//   "GMD1", uint32 item count, then per item: uint32 key, uint32 type, and by type
//   'long' int32 | 'doub' float64 | 'UntF' uint32 unit, float64 | 'bool' uint8 |
//   'enum' uint32 enumeration type, uint32 value | 'tdta' uint32 length, bytes |
//   'Objc' uint32 class, then a nested item count and items (at most 16 levels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostInterface.h"

namespace gm::filterhost {

constexpr uint32_t kTypeInteger = gm::host::FourCC("long");
constexpr uint32_t kTypeFloat = gm::host::FourCC("doub");
constexpr uint32_t kTypeUnitFloat = gm::host::FourCC("UntF");
constexpr uint32_t kTypeBoolean = gm::host::FourCC("bool");
constexpr uint32_t kTypeEnumerated = gm::host::FourCC("enum");
constexpr uint32_t kTypeRawData = gm::host::FourCC("tdta");
constexpr uint32_t kTypeObject = gm::host::FourCC("Objc");

constexpr int32_t kMaxDescriptorDepth = 16;

struct CDescriptorItem {
  uint32_t key = 0;
  uint32_t type = 0;
  int32_t integer = 0;   // 'long'; 'bool' as 0 or 1
  double number = 0;     // 'doub', 'UntF'
  uint32_t code = 0;     // the unit of 'UntF', the enumeration type of 'enum', the class of 'Objc'
  uint32_t value = 0;    // the value of 'enum'
  std::vector<uint8_t> data;              // 'tdta'
  std::vector<CDescriptorItem> children;  // 'Objc'

  bool operator==(const CDescriptorItem&) const = default;
};

class CDescriptor {
 public:
  const std::vector<CDescriptorItem>& Items() const { return mItems; }
  std::vector<CDescriptorItem>& Items() { return mItems; }
  const CDescriptorItem* Find(uint32_t key) const;
  // Replaces the item with the same key where it stands, or appends it.
  void Put(CDescriptorItem item);
  void PutInteger(uint32_t key, int32_t value);
  void PutData(uint32_t key, const void* data, size_t length);

  std::vector<uint8_t> Serialize() const;
  // False, with the reason, for bytes that are not a whole descriptor.
  static bool Parse(const uint8_t* data, size_t size, CDescriptor& out, std::string& error);

  bool operator==(const CDescriptor&) const = default;

 private:
  std::vector<CDescriptorItem> mItems;
};

// A four-character code as the report and the descriptor file write it: 'abcd' when
// all four are printable, else 0x hexadecimal.
std::string CodeText(uint32_t code);
// Reads 'abcd', abcd (exactly four printable characters) or 0x12345678.
bool ParseCode(const std::string& text, uint32_t& code);

}  // namespace gm::filterhost
