// The preset tree that the window's preset drop-down and the preset manager show: one
// row per group of the application's preset list, the group's presets below it.
//
// A preset row carries its preset's id as its user value (ids are unique in the list;
// group rows carry 0), so a row never points into the list, which the application
// rebuilds on every load. [host thread]
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/Preset.h"

class CApplication;
class CTreeControl;
class CTreeItem;

// The row of a group without a name.
inline constexpr const char* kUnnamedPresetGroup = "自定义预设";

// Empties the tree (the selection cleared without notification) and adds the groups
// of the application's presets. The general (factory) group comes first, or is left
// out; the other groups follow in byte order of their names. With relayout the rows
// are laid out for the tree's width and redrawn at once.
void BuildPresetTree(CApplication& application, CTreeControl& tree, bool groupsSelectable,
                     bool relayout, bool generalGroupFirst);
// Adds the group rows of the presets under the parent row.
void AddPresetGroupItems(CTreeItem& parent, const CPresetList& presets, bool groupsSelectable,
                         bool generalGroupFirst);
// Adds one group row, expanded and drawn as a header, with a row per preset.
void AddPresetGroup(CTreeItem& parent, const std::string& group,
                    const std::vector<const CPreset*>& presets, bool groupsSelectable);
// The preset a row holds, or null.
CPreset* FindPresetOfItem(CPresetList& presets, const CTreeItem* item);
