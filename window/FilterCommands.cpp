// The shortcut table and the rules of the window's commands.
#include "window/FilterCommands.h"

#include <iterator>

namespace {

// The modifier combinations a shortcut row can ask for; each also names the modifiers that must be
// up, so Ctrl and Ctrl+Alt rows can share a key.
enum class EModifiers : int32_t {
  kCtrl,              // Ctrl, neither Shift nor Alt
  kCtrlAlt,           // Ctrl and Alt, no Shift
  kAlt,               // Alt, neither Ctrl nor Shift
};

// A row matches on either key code; rows with a single key repeat it in both fields.
struct CShortcutRow {
  int32_t key;
  int32_t otherKey;
  EModifiers modifiers;
  EShortcut shortcut;
};

// The first matching row wins. The second codes of the letter rows are the letters'
// lower-case character codes taken as key codes, so Ctrl+F11 undoes and Ctrl+F4 saves a
// preset as well; users know the window by these keys.
constexpr CShortcutRow kShortcuts[] = {
    {90, 122, EModifiers::kCtrl, EShortcut::kUndo},
    {89, 121, EModifiers::kCtrl, EShortcut::kRedo},
    {78, 110, EModifiers::kCtrl, EShortcut::kAddPreview},
    {83, 115, EModifiers::kCtrl, EShortcut::kSavePreset},
    {70, 102, EModifiers::kCtrlAlt, EShortcut::kFullView},
    {72, 104, EModifiers::kCtrlAlt, EShortcut::kHorizontalSplit},
    {86, 118, EModifiers::kCtrlAlt, EShortcut::kVerticalSplit},
    {187, 107, EModifiers::kCtrl, EShortcut::kZoomIn},   // =/+ and the pad's plus
    {189, 109, EModifiers::kCtrl, EShortcut::kZoomOut},  // -/_ and the pad's minus
    {48, 96, EModifiers::kCtrl, EShortcut::kBestFit},    // 0 and the pad's 0
    {48, 96, EModifiers::kCtrlAlt, EShortcut::kActualSize},
    {188, 188, EModifiers::kAlt, EShortcut::kFirstPreview},     // ,
    {190, 190, EModifiers::kAlt, EShortcut::kLastPreview},      // .
    {219, 219, EModifiers::kAlt, EShortcut::kPreviousPreview},  // [
    {221, 221, EModifiers::kAlt, EShortcut::kNextPreview},      // ]
};

bool ModifiersHold(EModifiers modifiers, bool ctrl, bool shift, bool alt) {
  // No combination includes Shift, so holding it rules out every row at once.
  if (shift) return false;
  switch (modifiers) {
    case EModifiers::kCtrl:
      return ctrl && !alt;
    case EModifiers::kCtrlAlt:
      return ctrl && alt;
    case EModifiers::kAlt:
      return alt && !ctrl;
  }
  return false;
}

// In the order of the command ids from kCommandZoom25 to kCommandZoom800, since the id's offset is
// the index; a new zoom needs its entry and its id at the same place.
constexpr float kFixedZooms[] = {25.0f, 50.0f, 100.0f, 200.0f, 400.0f, 800.0f};
constexpr float kMaxZoom = 800.0f;
// Both the lower limit for zooming out and the zoom of the 10% item.
constexpr float kMinZoom = 10.0f;

}  // namespace

EShortcut MapShortcut(bool ctrl, bool shift, bool alt, int32_t key) {
  for (const CShortcutRow& row : kShortcuts) {
    // The modifiers are part of the match, so a key may appear in several rows: 48 with Ctrl gives
    // kBestFit, with Ctrl+Alt kActualSize.
    if ((key == row.key || key == row.otherKey) && ModifiersHold(row.modifiers, ctrl, shift, alt)) {
      return row.shortcut;
    }
  }
  return EShortcut::kNone;
}

int32_t CommandOfShortcut(EShortcut shortcut) {
  switch (shortcut) {
    case EShortcut::kAddPreview:
      return kCommandAddPreview;
    case EShortcut::kSavePreset:
      return kCommandSavePreset;
    case EShortcut::kFullView:
      return kCommandFullView;
    case EShortcut::kHorizontalSplit:
      return kCommandHorizontalSplit;
    case EShortcut::kVerticalSplit:
      return kCommandVerticalSplit;
    // Undo, redo, the zoom shortcuts and preview navigation give 0, so a caller has to handle
    // those by the shortcut itself.
    default:
      return 0;
  }
}

float FixedZoomOfCommand(int32_t id) {
  // Id 40034 is offset 2 and gives 100; the range check keeps the index inside the table.
  if (id >= kCommandZoom25 && id <= kCommandZoom800) return kFixedZooms[id - kCommandZoom25];
  if (id == kCommandZoom10) return kMinZoom;
  return 0.0f;
}

CBracketingItem BracketingOfCommand(int32_t id) {
  // Steps are even and start again at 2 in each run: 40063 gives 3 previews with step 6, 40066
  // gives 5 with step 2, and 40072 gives 7 with step 6.
  if (id >= 40061 && id <= 40065) return {3, 2 * (id - 40060)};
  if (id >= 40066 && id <= 40069) return {5, 2 * (id - 40065)};
  if (id >= 40070 && id <= 40072) return {7, 2 * (id - 40069)};
  return {};
}

bool IsViewCommandEnabled(int32_t id, const CViewCommandState& state) {
  switch (id) {
    case kCommandZoomIn:
      // Zooming in is off from 800 upwards and zooming out from 10 downwards; ids other than these
      // two are reported as enabled.
      return state.zoom < kMaxZoom;
    case kCommandZoomOut:
      return state.zoom > kMinZoom;
    default:
      return true;
  }
}

bool IsViewCommandChecked(int32_t id, const CViewCommandState& state) {
  switch (id) {
    case kCommandFullView:
      return state.splitMode == 0;
    case kCommandHorizontalSplit:
      return state.splitMode == 1;
    case kCommandVerticalSplit:
      return state.splitMode == 2;
    case kCommandBestFit:
      // An exact comparison, independent of the fixed zooms: at zoom 100 with a best fit of 100,
      // both this item and the 100% item are checked.
      return state.zoom == state.bestFitZoom;
    default: {
      const float zoom = FixedZoomOfCommand(id);
      // Ids without a fixed zoom give 0, which is excluded first so that a zoom of 0 could not
      // check them.
      return zoom != 0.0f && state.zoom == zoom;
    }
  }
}

// With 3 tabs and index 2, kFirst gives 0 and kPrevious 1, while kLast and kNext give -1. With no
// tabs and index 0, all four moves give -1.
int32_t PreviewMoveTarget(EPreviewMove move, int32_t index, int32_t count) {
  switch (move) {
    case EPreviewMove::kFirst:
      return index != 0 && count > 0 ? 0 : -1;
    case EPreviewMove::kLast:
      return index < count - 1 ? count - 1 : -1;
    case EPreviewMove::kPrevious:
      return index > 0 ? index - 1 : -1;
    case EPreviewMove::kNext:
      return index < count - 1 ? index + 1 : -1;
  }
  return -1;
}

bool IsPreviewMoveEnabled(EPreviewMove move, int32_t index, int32_t count) {
  // Built on the target itself, so an item's enabled state cannot disagree with where the move
  // goes; tab 0 is a valid target, hence >= 0.
  return PreviewMoveTarget(move, index, count) >= 0;
}
