/*
 * Turns the flat preset list into group rows with preset rows below them, and leads from a row
 * back to its preset. BuildPresetTree empties the tree, AddPresetGroupItems sorts the presets into
 * groups, and AddPresetGroup creates the rows. The preset id stored in each row is the only link
 * back, and FindPresetOfItem resolves it against the current list.
 */
#include "dialogs/PresetTree.h"

#include <algorithm>
#include <set>

#include "app/Application.h"
#include "app/FactoryPresets.h"
#include "model/PresetList.h"
#include "toolkit/TreeControl.h"
#include "toolkit/TreeItem.h"

namespace {

// Byte order of unsigned characters, the shorter name first on a common start.
struct CByteOrder {
  bool operator()(const std::string& a, const std::string& b) const {
    // Where char is signed, comparing it directly would put bytes from 0x80 up, as in Chinese
    // names, before the ASCII letters.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  }
};

}  // namespace

void AddPresetGroup(CTreeItem& parent, const std::string& group,
                    const std::vector<const CPreset*>& presets, bool groupsSelectable) {
  CTreeItem* row = parent.AddItem(group.empty() ? kUnnamedPresetGroup : group.c_str(), 0);
  if (row == nullptr) return;
  if (!groupsSelectable) row->selectable = false;
  row->SetExpanded(true);
  row->header = true;
  for (const CPreset* preset : presets) {
    CTreeItem* child = row->AddItem(preset->GetName().c_str(), static_cast<uint32_t>(preset->GetId()));
    if (child != nullptr) child->description = preset->GetDescription();
  }
}

void AddPresetGroupItems(CTreeItem& parent, const CPresetList& presets, bool groupsSelectable,
                         bool generalGroupFirst) {
  std::set<std::string, CByteOrder> groups;
  // The pointers lead into the preset list and are used only during this call, so the list must
  // not change before the rows are made.
  std::map<std::string, std::vector<const CPreset*>> byGroup;
  for (const CPreset& preset : presets) {
    groups.insert(preset.GetGroup());
    byGroup[preset.GetGroup()].push_back(&preset);
  }
  // The erase has to come first in the condition: it also runs when the factory group is not
  // wanted, which keeps that group out of the loop below.
  if (groups.erase(kFactoryPresetGroup) != 0 && generalGroupFirst) {
    AddPresetGroup(parent, kFactoryPresetGroup, byGroup[kFactoryPresetGroup], groupsSelectable);
  }
  for (const std::string& group : groups) {
    AddPresetGroup(parent, group, byGroup[group], groupsSelectable);
  }
}

void BuildPresetTree(CApplication& application, CTreeControl& tree, bool groupsSelectable,
                     bool relayout, bool generalGroupFirst) {
  // The selection is dropped while its row still exists, so that it cannot refer to a removed row.
  tree.SelectItem(nullptr, false, false);
  tree.GetRootItem().RemoveAllChildren();
  AddPresetGroupItems(tree.GetRootItem(), application.GetPresets(), groupsSelectable,
                      generalGroupFirst);
  if (relayout) {
    tree.RebuildRows();
    tree.Invalidate(true, false);
  }
}

CPreset* FindPresetOfItem(CPresetList& presets, const CTreeItem* item) {
  // An id of 0 marks a row without a preset, such as a group row.
  if (item == nullptr || item->userValue == 0) return nullptr;
  return FindPresetById(presets, static_cast<int32_t>(item->userValue));
}
