#include "image/ImageScale.h"

#include <cmath>
#include <limits>

int32_t ScaleLength(int32_t length, float scale) {
  const double exact = static_cast<double>(length) * static_cast<double>(scale);
  // One float rounding step of the product (2^-23 of it), away from zero.
  const double tolerated = exact + exact * 0x1p-23;
  const double truncated = std::trunc(tolerated);
  if (!(truncated > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(truncated < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(truncated);
}
