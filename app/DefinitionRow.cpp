/*
 * Builds a definition from a table row in two steps: construction first, then labels and flags on
 * the stored copy.
 */
#include "app/DefinitionRow.h"

CValue MakeDefinition(const CDefinitionRow& row) {
  const char* longLabel = row.longLabel != nullptr ? row.longLabel : row.label;
  return CValue(row.id, row.label, longLabel, longLabel, row.minimum, row.maximum,
                row.defaultValue, 1, row.scale, row.kind, row.level, row.group, -1, row.key,
                false);
}

void CompleteDefinition(CValue& definition, const CDefinitionRow& row) {
  for (const char* label : row.labels) definition.AddLabel(label);
  // A row with flags 0 leaves the definition's flags as they are.
  if (row.flags != 0) definition.SetFlags(row.flags);
}
