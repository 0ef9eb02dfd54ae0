// The ranges of the filter's settings keys, from the product's own parameter table: the
// terminology resource names the keys but not their ranges, and the filter brings a
// value outside a key's range into it.
#pragma once

#include <cstdint>

namespace gm::filterhost {

struct CParameterRange {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t defaultValue = 0;
};

// False for a key the table does not hold.
bool FindParameterRange(uint32_t key, CParameterRange& out);

}  // namespace gm::filterhost
