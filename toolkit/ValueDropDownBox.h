// CValueDropDownBox: the face of a list inside an owner control. It shows the label of
// the item whose value is the holder's, and opens a menu of its items; choosing one
// stores that item's value. An item whose value is 0xFFFF is a separator. At most 200
// items; more are dropped. [UI thread]
#pragma once

#include <cstdint>

#include "toolkit/ControlComponent.h"
#include "toolkit/SimpleList.h"

class CValueDropDownBox : public CValueComponent {
 public:
  static constexpr uint32_t kSeparatorValue = 0xFFFF;
  // Looks: a button face always (0, 2), or flat until the owner is hovered (1).
  static constexpr int32_t kStyleFlat = 1;

  CValueDropDownBox(CGenericControl* owner, CValueHolder* holder);

  void Draw(ControlDraw& painter) override;
  int32_t GetStyle() const { return fStyle; }
  void SetStyle(int32_t style) { fStyle = style; }
  // The item's value is the number of items before it.
  void AddItem(const char* label);
  void AddItem(const char* label, uint32_t value);
  void AddSeparator() { AddItem("", kSeparatorValue); }
  void ClearItems();
  void SelectValue(int32_t value) { SetValue(value); }
  int32_t GetItemCount() const { return fValues.GetCount(); }
  // The value of the item; an index past the end gives the last item's (0 without items).
  uint32_t GetItemValue(int32_t index) const;
  const char* GetItemLabel(int32_t index) const;
  // The first item whose value is the holder's, else 0.
  int32_t GetCurrentIndex() const;
  virtual const char* GetCurrentLabel() const { return GetItemLabel(GetCurrentIndex()); }
  // The menu of the items below the box, with the current one checked; the chosen
  // item's value is stored.
  void ShowMenu();
  // The item a menu command id names (id - 1), or -1.
  int32_t ItemForCommand(int32_t id) const;

 private:
  void DrawPart(ControlDraw& painter, const CRect& rect, ColorRef background);

  int32_t fStyle = 0;
  CSimpleStringList fLabels{kDropDownItemCapacity};
  CSimpleValueList fValues{kDropDownItemCapacity};
};
