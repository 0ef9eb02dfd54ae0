// The filter window's four context-menu providers and their item tables.
//   - the slider menus: one table for both kinds, some rows only on level sliders
//   - the bracketing submenu of the slider menus, its labels from each item's series
//   - the preview tab menu and the image view menu
#include "window/ContextMenuProviders.h"

#include <cstdio>

#include "window/FilterCommands.h"

namespace {

// One row of a menu: an item, or a separator (no label).
struct CMenuRow {
  const char* label;
  int32_t id;
  int32_t modifiers;
  int32_t key;
  const char* extra;
  bool levelsOnly;  // left out of the percent sliders' menu
};

constexpr CMenuRow kSeparator{nullptr, 0, 0, 0, nullptr, false};

// Virtual keys the items name.
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyDown = 40;
constexpr int32_t kKeyPlus = 187;
constexpr int32_t kKeyMinus = 189;

const CMenuRow kSliderRows[] = {
    {"Undo", kCommandUndo, kMenuCtrl, 'Z', nullptr, false},
    {"Redo", kCommandRedo, kMenuCtrl, 'Y', nullptr, false},
    kSeparator,
    {"Save Custom", kCommandSavePreset, kMenuCtrl, 'S', nullptr, false},
    kSeparator,
    {"Set to zero (0)", kCommandValueToZero, 0, 0, "Double Click", true},
    {"增加10 (+10)", kCommandValuePlus10, kMenuShift, kKeyUp, nullptr, false},
    {"减少10 (-10)", kCommandValueMinus10, kMenuShift, kKeyDown, nullptr, false},
    kSeparator,
};

const char* const kBracketingLabel = "曝光";
// The bracketing items in runs of 3, 5 and 7 previews, a separator between runs.
struct CBracketingRun {
  int32_t first, last;
  bool lastOnLevelsOnly;
};
constexpr CBracketingRun kBracketingRuns[] = {
    {kCommandBracketFirst, 40065, false}, {40066, 40069, true}, {40070, kCommandBracketLast, true}};

const CMenuRow kPreviewTabRows[] = {
    {"添加预览", kCommandAddPreview, kMenuCtrl, 'N', nullptr, false},
    {"关闭预览", kCommandClosePreview, 0, 0, nullptr, false},
    {"关闭其他预览", kCommandCloseOtherPreviews, 0, 0, nullptr, false},
    kSeparator,
    // The keys shown are the characters; the window takes Alt with the comma and
    // full-stop keys for the first two.
    {"首先预览", kCommandFirstPreview, kMenuAlt, '<', nullptr, false},
    {"最后预览", kCommandLastPreview, kMenuAlt, '>', nullptr, false},
    {"前预览", kCommandPreviousPreview, kMenuAlt, '[', nullptr, false},
    {"下一步预览", kCommandNextPreview, kMenuAlt, ']', nullptr, false},
    kSeparator,
    {"曝光", kCommandBracketing, 0, 0, nullptr, false},
};

const CMenuRow kImageViewRows[] = {
    {"放大", kCommandZoomIn, kMenuCtrl, kKeyPlus, nullptr, false},
    {"缩小", kCommandZoomOut, kMenuCtrl, kKeyMinus, nullptr, false},
    kSeparator,
    {"最佳匹配", kCommandBestFit, kMenuCtrl, '0', nullptr, false},
    {"10%", kCommandZoom10, 0, 0, nullptr, false},
    {"25%", kCommandZoom25, 0, 0, nullptr, false},
    {"50%", kCommandZoom25 + 1, 0, 0, nullptr, false},
    {"100%", kCommandZoom25 + 2, kMenuCtrl | kMenuAlt, '0', nullptr, false},
    {"200%", kCommandZoom25 + 3, 0, 0, nullptr, false},
    {"400%", kCommandZoom25 + 4, 0, 0, nullptr, false},
    {"800%", kCommandZoom800, 0, 0, nullptr, false},
    kSeparator,
    {"全窗口", kCommandFullView, kMenuCtrl | kMenuAlt, 'F', nullptr, false},
    {"水平分割", kCommandHorizontalSplit, kMenuCtrl | kMenuAlt, 'H', nullptr, false},
    {"垂直分割的", kCommandVerticalSplit, kMenuCtrl | kMenuAlt, 'V', nullptr, false},
};

template <size_t N>
void AppendRows(CContextMenu& menu, const CMenuRow (&rows)[N], bool levels) {
  for (const CMenuRow& row : rows) {
    if (row.levelsOnly && !levels) continue;
    if (row.label == nullptr) {
      menu.AppendSeparator();
    } else {
      menu.AppendItem(row.label, row.id, row.modifiers, row.key, row.extra);
    }
  }
}

// "N 预览 / 步骤: S", the series the item's command brackets.
void AppendBracketingItem(CContextMenu& menu, int32_t id) {
  const CBracketingItem item = BracketingOfCommand(id);
  char label[48];
  std::snprintf(label, sizeof label, "%d 预览 / 步骤: %d", static_cast<int>(item.count), static_cast<int>(item.step));
  menu.AppendItem(label, id, 0, 0, nullptr);
}

// The submenu lives only while it fills: appended, its native menu belongs to the
// slider menu.
void AppendBracketingSubmenu(CContextMenu& menu, bool levels) {
  CContextMenu submenu;
  for (const CBracketingRun& run : kBracketingRuns) {
    if (run.first != kCommandBracketFirst) submenu.AppendSeparator();
    const int32_t last = run.lastOnLevelsOnly && !levels ? run.last - 1 : run.last;
    for (int32_t id = run.first; id <= last; ++id) AppendBracketingItem(submenu, id);
  }
  menu.AppendSubmenu(kBracketingLabel, submenu);
}

void FillSliderMenu(CContextMenu& menu, bool levels) {
  AppendRows(menu, kSliderRows, levels);
  AppendBracketingSubmenu(menu, levels);
}

}  // namespace

CContextMenuProvider* C1239ContextMenuProvider::Acquire(const char* registryName) {
  return AcquireContextMenuProvider<C1239ContextMenuProvider>(registryName);
}

void C1239ContextMenuProvider::FillMenu(CContextMenu& menu) { FillSliderMenu(menu, true); }

CContextMenuProvider* C1240ContextMenuProvider::Acquire(const char* registryName) {
  return AcquireContextMenuProvider<C1240ContextMenuProvider>(registryName);
}

void C1240ContextMenuProvider::FillMenu(CContextMenu& menu) { FillSliderMenu(menu, false); }

CContextMenuProvider* C1255ContextMenuProvider::Acquire(const char* registryName) {
  return AcquireContextMenuProvider<C1255ContextMenuProvider>(registryName);
}

void C1255ContextMenuProvider::FillMenu(CContextMenu& menu) { AppendRows(menu, kPreviewTabRows, true); }

CContextMenuProvider* C1259ContextMenuProvider::Acquire(const char* registryName) {
  return AcquireContextMenuProvider<C1259ContextMenuProvider>(registryName);
}

void C1259ContextMenuProvider::FillMenu(CContextMenu& menu) { AppendRows(menu, kImageViewRows, true); }
