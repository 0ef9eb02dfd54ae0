// The preset tree: the application's presets as rows of a tree control, grouped by
// their group name. The factory group "通用预设" comes first (or is left out), the
// other groups follow in byte order of their names, and presets keep the order of the
// preset list within their group. The preset drop-down and the preset manager both
// fill their trees with it.
//
// Group rows carry no user value; a preset row carries the preset's place in the
// application's preset list plus 1, its name as text and its description. The rows
// stand for the list as it was at the build: whoever changes the list builds the tree
// again. [host thread]
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/FactoryPresets.h"
#include "model/Preset.h"
#include "toolkit/TreeItem.h"

class CApplication;
class CTreeControl;

// The row text of the group without a name.
inline constexpr const char* kUngroupedPresetsText = "自定义预设";

// The presets of each group, in the order of the preset list.
using CPresetsByGroup = std::map<std::string, std::vector<const CPreset*>>;

// Empties the tree (its selection dropped without notification) and adds the groups of
// the application's presets; with relayout, lays the rows out again for the tree's
// width and redraws it at once.
void BuildPresetTree(CApplication& application, CTreeControl& tree, bool groupRowsSelectable, bool relayout,
                     bool generalGroupFirst);
// The groups of the presets below the parent row: the factory group first (when asked;
// otherwise it is left out), then the others in ascending byte order.
void AddPresetGroupItems(CTreeItem& parent, const CPresetList& presets, bool groupRowsSelectable,
                         bool generalGroupFirst);
// One group row (expanded, a header; not selectable unless asked) and its preset rows.
CTreeItem* AddPresetGroup(CTreeItem& parent, const std::string& group, const CPresetsByGroup& presetsByGroup,
                          const CPresetList& presets, bool groupRowsSelectable);

// The user value of a preset row for the preset at that place of the list.
uint32_t PresetRowValue(size_t index);
// The preset a row stands for in the list it was built from, or null (a group row, or
// a place the list no longer has).
const CPreset* GetPresetOfItem(const CPresetList& presets, const CTreeItem& item);
CPreset* GetPresetOfItem(CPresetList& presets, const CTreeItem& item);

// Finds the row of the preset with the id.
class CPresetTreeItemFinder : public CTreeItemFinder {
 public:
  CPresetTreeItemFinder(const CPresetList& presets, int32_t presetId) : fPresets(presets), fId(presetId) {}
  bool Matches(const CTreeItem& item) override;

 private:
  const CPresetList& fPresets;
  int32_t fId;
};
