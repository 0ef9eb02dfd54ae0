/*
 * Moves the window's settings between a preference list and plain structs, looking each one up by
 * id. Loading and saving share the same ids and number coding, so a change to one side needs the
 * same change in the other.
 */
#include "window/WindowState.h"

#include "model/ValueList.h"

namespace {

int32_t CurrentOrZero(const CValueList& preferences, int32_t id) {
  const CValue* value = FindValueById(preferences, id);
  return value != nullptr ? value->GetCurrentValue() : 0;
}

// An absent id is skipped, not added, so saving never makes the list longer.
void WriteIfPresent(CValueList& preferences, int32_t id, int32_t number) {
  if (CValue* value = FindValueById(preferences, id)) value->SetCurrentValue(number);
}

}  // namespace

CWindowSizeLimits ReadWindowSizeLimits(const CValueList& preferences) {
  CWindowSizeLimits limits;
  if (const CValue* width = FindValueById(preferences, kPrefWindowWidth)) {
    limits.minWidth = width->GetMin();
    limits.maxWidth = width->GetMax();
    limits.defaultWidth = width->GetDefault();
  }
  // Looked up apart from the width, so one dimension can be filled while the other stays at zeros.
  if (const CValue* height = FindValueById(preferences, kPrefWindowHeight)) {
    limits.minHeight = height->GetMin();
    limits.maxHeight = height->GetMax();
    limits.defaultHeight = height->GetDefault();
  }
  return limits;
}

CWindowState LoadWindowState(const CValueList& preferences) {
  CWindowState state;
  state.maximized = CurrentOrZero(preferences, kPrefWindowZoomed) == 1;
  state.clientWidth = CurrentOrZero(preferences, kPrefWindowWidth);
  state.clientHeight = CurrentOrZero(preferences, kPrefWindowHeight);
  // An absent preference gives 0, kPreviewPrecise, which replaces the struct's initial
  // kPreviewFast.
  state.previewQuality = CurrentOrZero(preferences, kPrefPreviewQuality);
  state.splitMode = CurrentOrZero(preferences, kPrefSplitMode);
  state.replacePreviews = CurrentOrZero(preferences, kPrefReplacePreviews);
  return state;
}

void SaveWindowState(CValueList& preferences, const CWindowState& state) {
  WriteIfPresent(preferences, kPrefWindowZoomed, state.maximized ? 1 : 0);
  // With 800 stored and a maximised clientWidth of 1920, the 800 stays.
  if (!state.maximized) {
    WriteIfPresent(preferences, kPrefWindowWidth, state.clientWidth);
    WriteIfPresent(preferences, kPrefWindowHeight, state.clientHeight);
  }
  WriteIfPresent(preferences, kPrefPreviewQuality, state.previewQuality);
  WriteIfPresent(preferences, kPrefSplitMode, state.splitMode);
}
