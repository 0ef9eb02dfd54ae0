/*
 * Looks up a preference by id, with a fallback when missing.
 */
#include "model/Preferences.h"

int32_t CPreferences::GetValueOf(int32_t id, int32_t fallback) const {
  const CValue* value = FindValueById(*this, id);
  return value != nullptr ? value->GetCurrentValue() : fallback;
}
