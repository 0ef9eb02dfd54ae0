// CFilterPresetDropDown: the filter window's preset drop-down. Its face shows the
// current preset's name; its popup lists the preset groups with their presets
// (BuildPresetTree). Choosing a preset applies its values to the current settings and
// reports the change to the window, which records it like any other. The drop-down is
// bound to the preset selector 'stvS', whose current value is the current preset's id.
//
// The list is rebuilt only when what it shows is out of date: the presets (their ids,
// names, groups and descriptions) or the selected preset changed. A rebuild asked for
// while the list reports a selection waits until that report has returned, so no row
// goes away under the list's own feet. Groups the user collapsed stay collapsed across
// rebuilds (by their names). [host thread, inside the window's modal loop]
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GenericDropDown.h"
#include "toolkit/ValueHolder.h"
#include "window/ThumbnailDropDown.h"

class CApplication;
class CPreset;
class CValue;
class CValueList;

class CFilterPresetDropDown : public CComboDropDown,
                              public CThumbnailDropDownDataProvider,
                              public CThumbnailDropDown,
                              public CValueHolder {
 public:
  // The selector's id.
  static constexpr int32_t kPresetSelectorId = 'stvS';

  CFilterPresetDropDown(CGenericControl* parent, const char* caption, CValue* presetValue,
                        CGenericDialog* ownerDialog);
  ~CFilterPresetDropDown() override;

  // ---- The drop-down
  // Rebuilds the list from the application's presets, keeps the collapsed groups, and
  // selects the current preset's row (none when no preset has its id) without a
  // report; the face shows it. Asked for inside a selection report, it runs after it.
  void FillList() override;
  // Closing the popup empties the thumbnail queue. A rebuild still waiting runs before
  // the list shows.
  void ShowPopup(bool open) override;
  // A row of a preset: the face shows it, the preset's values become the current ones,
  // 'stvS' takes its id and the window is told. Nothing for no row, a group row, or a
  // preset that is no longer in the list.
  void OnItemSelected(CTreeItem* item, bool byUser) override;
  // FillList when the presets or the current preset differ from what the list shows.
  void UpdateList();
  // A rebuild asked for inside a selection report has not run yet.
  bool IsFillPending() const { return fFillPending; }

  // ---- What the rows stand for
  bool HasThumbnail(const CTreeItem& item) override;
  const CValueDataList* GetItemValues(const CTreeItem& item) override;
  int32_t GetItemId(const CTreeItem& item) override;
  std::string GetItemName(const CTreeItem& item) override;

  // Runs a rebuild that was put off. [host thread, a timer tick]
  void RunPendingFill();

 private:
  // What a preset row shows, and the id it applies.
  struct CShownPreset {
    int32_t id = 0;
    std::string name;
    std::string group;
    std::string description;
    bool operator==(const CShownPreset& other) const {
      return id == other.id && name == other.name && group == other.group && description == other.description;
    }
  };
  class CDeferredFill;

  // What the row showed when it was built; null for a group row.
  const CShownPreset* ShownOfRow(const CTreeItem& item) const;
  // The preset the row was built for, looked up by its id in the current list.
  CPreset* PresetOfRow(const CTreeItem& item);
  void Rebuild();
  static std::vector<CShownPreset> ShownPresetsOf(const std::vector<CPreset>& presets);
  bool IsListCurrent();
  // The current value of 'stvS' in the session, or 0.
  int32_t CurrentPresetId();
  CApplication* Application();

  std::vector<CShownPreset> fShown;  // by a preset row's user value - 1
  int32_t fShownPresetId = 0;
  bool fFilled = false;
  int32_t fSelectionReports = 0;  // depth of the reports in progress
  bool fFillPending = false;
  std::unique_ptr<CDeferredFill> fDeferredFill;
};

// The preset drop-down bound to 'stvS' of the values, added to the container; a null
// caption takes the value's label. Null without 'stvS' or when the container refused it.
CFilterPresetDropDown* AddPresetDropDown(CGenericControl& container, const char* caption, CValueList& values,
                                         CGenericDialog* ownerDialog);
