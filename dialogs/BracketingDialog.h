// CBracketingDialog ("参数暴光"): which parameter a bracketing steps, how many previews
// it makes, how far apart, and whether the open previews make way for them. The choices
// live in the preferences; OK stores and saves them, and the window then makes the
// series. The step list follows the chosen parameter's kind: plain numbers and levels
// step 2 to 10, percentages 5 % to 30 %; an enumeration goes through its values one by
// one, so neither the count nor the step can be chosen for it. [host thread]
#pragma once

#include <cstdint>

#include "toolkit/GenericDialog.h"

class CFilterCheckbox;
class CFilterDropDown;
class CValue;

class CBracketingDialog : public CGenericDialog {
 public:
  static constexpr const char* kTitle = "参数暴光";

  explicit CBracketingDialog(CApplication* application);
  ~CBracketingDialog() override;

  void Realize(bool refresh) override;
  void BuildControls() override;
  // Any change of the dialog's controls: the step list of the chosen parameter.
  void OnParameterChanged(CGenericControl* source, bool immediate, bool relayout) override;
  bool OnOK() override;

  // The note, the three drop-downs and the check box, in the container.
  virtual void BuildContent(CGenericControl& container);

  int32_t GetCount() const { return fCount; }
  int32_t GetStep() const { return fStep; }
  int32_t GetParameter() const { return fParameter; }
  int32_t GetReplacePreviews() const { return fReplacePreviews; }
  CFilterDropDown* GetCountDropDown() const { return fCountDropDown; }
  CFilterDropDown* GetStepDropDown() const { return fStepDropDown; }
  CFilterDropDown* GetParameterDropDown() const { return fParameterDropDown; }
  CFilterCheckbox* GetReplaceCheckbox() const { return fReplaceCheckbox; }

 private:
  void LoadChoices();
  void BuildNote(CGenericControl& group);
  void AddParameterDropDown(CGenericControl& group);
  void AddCountDropDown(CGenericControl& group);
  void AddStepDropDown(CGenericControl& group);
  void AddReplaceCheckbox(CGenericControl& group);
  // The parameter's value in the session's current values, or null.
  const CValue* FindParameter();
  void FillStepItems(int32_t kind);

  int32_t fCount = 0;
  int32_t fStep = 0;
  int32_t fParameter = 0;
  int32_t fReplacePreviews = 0;
  // Children of the dialog; not owned here.
  CFilterDropDown* fCountDropDown = nullptr;
  CFilterDropDown* fStepDropDown = nullptr;
  CFilterDropDown* fParameterDropDown = nullptr;
  CFilterCheckbox* fReplaceCheckbox = nullptr;
};

// Runs the dialog over the owner; true when it ended with OK.
bool RunBracketingDialog(CApplication& application, CGenericControl* owner);
