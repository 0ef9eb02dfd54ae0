// The filter window's commands: their ids, the keyboard shortcuts that issue them, and
// the pure rules behind them (which item of the context menus is enabled or checked,
// the zoom of a zoom item, the series of a bracketing item, where preview navigation
// goes). The window dispatches; these functions decide, so they are tested alone.
// [host thread]
#pragma once

#include <cstdint>

// The command ids of the filter window, carried by buttons, menu items and shortcuts.
enum EFilterCommand : int32_t {
  kCommandUndo = 104,
  kCommandRedo = 105,
  kCommandFullView = 111,
  kCommandHorizontalSplit = 112,
  kCommandVerticalSplit = 113,
  kCommandFastPreview = 134,
  kCommandPrecisePreview = 135,
  kCommandBracketing = 136,
  kCommandAbout = 140,
  kCommandHelp = 141,
  kCommandLevelsPage = 144,
  kCommandReductionsPage = 145,
  kCommandSavePreset = 40001,
  kCommandAddPreview = 40003,
  kCommandClosePreview = 40004,
  kCommandCloseOtherPreviews = 40030,
  kCommandZoom25 = 40032,  // 25, 50, 100, 200, 400 and 800 % follow
  kCommandZoom800 = 40037,
  kCommandZoomIn = 40038,
  kCommandZoomOut = 40039,
  kCommandBracketFirst = 40061,  // 3, 5 and 7 previews with their steps, up to 40072
  kCommandBracketLast = 40072,
  kCommandValueToZero = 40080,
  kCommandValuePlus10 = 40081,
  kCommandValueMinus10 = 40082,
  kCommandBestFit = 40090,
  kCommandZoom10 = 40091,
  kCommandFirstPreview = 40101,
  kCommandLastPreview = 40102,
  kCommandPreviousPreview = 40103,
  kCommandNextPreview = 40104,
};

// What a shortcut does.
enum class EShortcut : int32_t {
  kNone,
  kUndo,
  kRedo,
  kAddPreview,
  kSavePreset,
  kFullView,
  kHorizontalSplit,
  kVerticalSplit,
  kZoomIn,
  kZoomOut,
  kBestFit,
  kActualSize,
  kFirstPreview,
  kLastPreview,
  kPreviousPreview,
  kNextPreview,
};

// The shortcut of a key press (a virtual-key code) with the modifiers held; kNone when
// no row matches. Each row wants its modifiers exactly: Ctrl+Shift+Z is no shortcut, and
// AltGr, which arrives as Ctrl+Alt, is taken as Ctrl+Alt.
EShortcut MapShortcut(bool ctrl, bool shift, bool alt, int32_t key);

// The command a shortcut issues, for those that are commands; 0 for the others.
int32_t CommandOfShortcut(EShortcut shortcut);

// The zoom of the items that set one zoom (25 to 800 % and 10 %); 0 for other ids.
float FixedZoomOfCommand(int32_t id);

// The series a bracketing item asks for; a count of 0 for ids outside the items.
struct CBracketingItem {
  int32_t count = 0;
  int32_t step = 0;
};
CBracketingItem BracketingOfCommand(int32_t id);

// What the view's menu items show for the view's state.
struct CViewCommandState {
  float zoom = 100.0f;
  float bestFitZoom = 100.0f;
  int32_t splitMode = 0;
};
bool IsViewCommandEnabled(int32_t id, const CViewCommandState& state);
bool IsViewCommandChecked(int32_t id, const CViewCommandState& state);

// Preview navigation over count tabs with the current one at index: the tab to select,
// or -1 when the move goes nowhere (the first tab has no previous one).
enum class EPreviewMove : int32_t { kFirst, kLast, kPrevious, kNext };
int32_t PreviewMoveTarget(EPreviewMove move, int32_t index, int32_t count);
// Whether a navigation item goes anywhere.
bool IsPreviewMoveEnabled(EPreviewMove move, int32_t index, int32_t count);
