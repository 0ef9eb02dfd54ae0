// The definition of a filter parameter or a preference together with its value.
//
// A CValue is a CValueData with its range, step, display scale, default, kind, the
// labels the window shows, the key it is serialised under, its place in the
// parameter groups and a flags word of categories. The class does not clamp: the
// readers of files and descriptors clamp into [minimum, maximum].
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/ValueData.h"

// The flags word of a definition. The low 16 bits are the categories the value
// belongs to, the high 16 bits the categories it is excluded from (category c
// excluded is c << 16).
struct CValueFlags {
  // Categories.
  static constexpr uint32_t kPresetFile = 0x1;    // written to preset files
  static constexpr uint32_t kLastUsedFile = 0x2;  // written to the last-used file
  static constexpr uint32_t kDescriptor = 0x4;    // written to the scripting descriptor
  static constexpr uint32_t kHistory = 0x10;      // undo and redo always restore it
  static constexpr uint32_t kRenders = 0x40;      // a change re-renders the preview
  // Bits of the exclusion half with meanings of their own.
  static constexpr uint32_t kSharedByPreviews = 0x80000;
  static constexpr uint32_t kKeptThroughHistory = 0x100000;
  static constexpr uint32_t kFinalRenderUsesDefault = 0x200000;
  // What the output options carry: excluded from preset files (and more), but kept in
  // the last-used file.
  static constexpr uint32_t kOutputOptions = 0x00D90000;

  static constexpr uint32_t kCategoryBits = 0xFFFF;
  static constexpr uint32_t Excluded(uint32_t categories) { return categories << 16; }
};

// How a value is shown and converted.
struct CValueKind {
  static constexpr int32_t kNumber = 0;  // a switch when its range is 0 to 1
  static constexpr int32_t kPercent = 1;
  static constexpr int32_t kLevel = 2;  // signed level
  static constexpr int32_t kPercentAlt = 3;
  static constexpr int32_t kEnumeration = 4;
};

class CValue : public CValueData {
 public:
  CValue();
  // The form the parameter and preference tables use; the plain value starts at the
  // default.
  CValue(int32_t id, const std::string& label, const std::string& longLabel,
         const std::string& longLabel2, int32_t minimum, int32_t maximum, int32_t defaultValue,
         int32_t step, int32_t scale, int32_t kind, int32_t level, int32_t group, int32_t reserved,
         const std::string& key, bool multiIndex);
  // A copy is never bound: the binding belongs to the control that set it on this
  // object, and a copy may outlive the control's variable.
  CValue(const CValue& other);
  // Copies the value and the definition; this object keeps its own binding.
  CValue& operator=(const CValue& other);
  ~CValue() override = default;

  int32_t GetMin() const { return mMin; }
  int32_t& GetMinRef() { return mMin; }
  void SetMin(int32_t value) { mMin = value; }
  int32_t GetMax() const { return mMax; }
  int32_t& GetMaxRef() { return mMax; }
  void SetMax(int32_t value) { mMax = value; }
  int32_t GetStep() const { return mStep; }
  int32_t& GetStepRef() { return mStep; }
  void SetStep(int32_t value) { mStep = value; }
  int32_t GetScale() const { return mScale; }
  int32_t& GetScaleRef() { return mScale; }
  void SetScale(int32_t value) { mScale = value; }
  int32_t GetDefault() const { return mDefault; }
  int32_t& GetDefaultRef() { return mDefault; }
  void SetDefault(int32_t value) { mDefault = value; }
  int32_t GetKind() const { return mKind; }
  int32_t& GetKindRef() { return mKind; }
  void SetKind(int32_t value) { mKind = value; }

  const std::string& GetLabel() const { return mLabel; }
  void SetLabel(const std::string& text) { mLabel = text; }
  void SetLabel(const char* text) { mLabel = text != nullptr ? text : ""; }
  const std::string& GetKey() const { return mKey; }
  void SetKey(const std::string& text) { mKey = text; }
  void SetKey(const char* text) { mKey = text != nullptr ? text : ""; }
  const std::string& GetLongLabel() const { return mLongLabel; }
  void SetLongLabel(const std::string& text) { mLongLabel = text; }
  void SetLongLabel(const char* text) { mLongLabel = text != nullptr ? text : ""; }
  const std::string& GetLongLabel2() const { return mLongLabel2; }
  void SetLongLabel2(const std::string& text) { mLongLabel2 = text; }
  void SetLongLabel2(const char* text) { mLongLabel2 = text != nullptr ? text : ""; }

  int32_t GetLevel() const { return mLevel; }
  int32_t& GetLevelRef() { return mLevel; }
  void SetLevel(int32_t value) { mLevel = value; }
  int32_t GetGroup() const { return mGroup; }
  int32_t& GetGroupRef() { return mGroup; }
  void SetGroup(int32_t value) { mGroup = value; }
  int32_t GetReserved() const { return mReserved; }
  int32_t& GetReservedRef() { return mReserved; }
  void SetReserved(int32_t value) { mReserved = value; }
  uint32_t GetFlags() const { return mFlags; }
  uint32_t& GetFlagsRef() { return mFlags; }
  void SetFlags(uint32_t value) { mFlags = value; }
  bool IsMultiIndex() const { return mMultiIndex; }
  void SetMultiIndex(bool value) { mMultiIndex = value; }

  // With a binding the current value lives in the given integer instead of the value
  // maps. The value holder of a control binds its variable here and must unbind
  // (null) before the variable goes away.
  int32_t* GetBinding() const { return mBinding; }
  void SetBinding(int32_t* binding) { mBinding = binding; }

  int32_t GetCurrentValue() const override;
  void SetCurrentValue(int32_t value) override;

  void ResetToDefault() { SetCurrentValue(GetDefault()); }
  void AssignFrom(const CValue& other) { *this = other; }

  // Enumeration labels, one per value 0, 1, 2 ...
  void AddLabel(const std::string& text) { mLabels.push_back(text); }
  // The label of an enumeration value, or null when it has none.
  const std::string* GetEnumLabel(int32_t value) const;
  int32_t GetEnumLabelCount() const { return static_cast<int32_t>(mLabels.size()); }

  // Whether the value takes part in a category (or categories) of the mask: when the
  // flags share a bit with the mask; otherwise, for a mask of categories, when the
  // flags name no category at all and do not exclude the mask's.
  bool MatchesCategory(uint32_t mask) const;

 private:
  void CopyDefinition(const CValue& other);

  int32_t mMin = 0;
  int32_t mMax = 0;
  int32_t mStep = 0;
  int32_t mScale = 0;
  int32_t mDefault = 0;
  int32_t mKind = CValueKind::kNumber;
  std::string mLabel;
  std::string mKey;
  std::string mLongLabel;
  std::string mLongLabel2;
  int32_t mLevel = -1;
  int32_t mGroup = -1;
  int32_t mReserved = -1;
  uint32_t mFlags = 0;
  bool mMultiIndex = false;
  int32_t* mBinding = nullptr;  // not owned
  std::vector<std::string> mLabels;
};
