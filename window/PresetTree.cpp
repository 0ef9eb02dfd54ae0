/*
 * Turns a preset list into group rows with preset rows below them, and maps a row back to its
 * preset. The link is a position in the list, not a pointer, so a row read against a reordered
 * list yields a different preset. BuildPresetTree empties the tree and relies on
 * AddPresetGroupItems to sort the groups and on AddPresetGroup to add the rows.
 */
#include "window/PresetTree.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "app/Application.h"
#include "toolkit/TreeControl.h"

namespace {

// Byte order with unsigned bytes, the shorter name first on a common prefix.
struct CByteOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    // "ab" comes before "abc", and an empty name before all others.
    const size_t common = std::min(a.size(), b.size());
    const int order = common > 0 ? std::memcmp(a.data(), b.data(), common) : 0;
    return order != 0 ? order < 0 : a.size() < b.size();
  }
};

}  // namespace

uint32_t PresetRowValue(size_t index) { return static_cast<uint32_t>(index + 1); }

const CPreset* GetPresetOfItem(const CPresetList& presets, const CTreeItem& item) {
  // With three presets, value 3 gives the element at index 2, while 0 and 4 give null.
  if (item.userValue == 0 || item.userValue > presets.size()) return nullptr;
  return &presets[item.userValue - 1];
}

CPreset* GetPresetOfItem(CPresetList& presets, const CTreeItem& item) {
  return const_cast<CPreset*>(GetPresetOfItem(static_cast<const CPresetList&>(presets), item));
}

bool CPresetTreeItemFinder::Matches(const CTreeItem& item) {
  const CPreset* preset = GetPresetOfItem(fPresets, item);
  return preset != nullptr && preset->GetId() == fId;
}

void BuildPresetTree(CApplication& application, CTreeControl& tree, bool groupRowsSelectable, bool relayout,
                     bool generalGroupFirst) {
  // The selection is dropped while its row still exists.
  tree.SelectItem(nullptr, false, false);
  tree.GetRootItem().RemoveAllChildren();
  AddPresetGroupItems(tree.GetRootItem(), application.GetPresets(), groupRowsSelectable, generalGroupFirst);
  if (!relayout) return;
  tree.RebuildRows();
  tree.UpdateContentSize();
  tree.Invalidate(true, false);
}

void AddPresetGroupItems(CTreeItem& parent, const CPresetList& presets, bool groupRowsSelectable,
                         bool generalGroupFirst) {
  std::set<std::string, CByteOrder> groups;
  CPresetsByGroup byGroup;
  for (const CPreset& preset : presets) {
    groups.insert(preset.GetGroup());
    byGroup[preset.GetGroup()].push_back(&preset);
  }
  // The erase comes first in the condition, so the factory group leaves the set even when it is
  // not wanted; otherwise the loop below would add it.
  if (groups.erase(kFactoryPresetGroup) > 0 && generalGroupFirst) {
    AddPresetGroup(parent, kFactoryPresetGroup, byGroup, presets, groupRowsSelectable);
  }
  for (const std::string& group : groups) AddPresetGroup(parent, group, byGroup, presets, groupRowsSelectable);
}

CTreeItem* AddPresetGroup(CTreeItem& parent, const std::string& group, const CPresetsByGroup& presetsByGroup,
                          const CPresetList& presets, bool groupRowsSelectable) {
  CTreeItem* row = parent.AddItem(group.empty() ? kUngroupedPresetsText : group.c_str(), 0);
  if (!groupRowsSelectable) row->selectable = false;
  row->SetExpanded(true);
  row->header = true;
  const auto found = presetsByGroup.find(group);
  if (found == presetsByGroup.end()) return row;
  for (const CPreset* preset : found->second) {
    // The subtraction is valid only because the grouped pointers point into this same list.
    const auto index = static_cast<size_t>(preset - presets.data());
    CTreeItem* child = row->AddItem(preset->GetName().c_str(), PresetRowValue(index));
    child->description = preset->GetDescription();
  }
  return row;
}
