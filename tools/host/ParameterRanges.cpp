/*
 * Scans the schema rows for a key and copies the first match's range; a miss leaves out untouched.
 */
#include "tools/host/ParameterRanges.h"

#include "app/FilterParameterSchema.h"

namespace gm::filterhost {

bool FindParameterRange(uint32_t key, CParameterRange& out) {
  for (const CDefinitionRow& row : GetFilterParameterRows()) {
    if (uint32_t(row.id) != key) continue;
    out = {row.minimum, row.maximum, row.defaultValue};
    return true;
  }
  return false;
}

}  // namespace gm::filterhost
