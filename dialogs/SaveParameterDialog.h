// The save-preset dialog ("保存设置"): the current settings as a user preset, with a
// name, a group and a comment, cut to the parameter groups the user keeps checked.
// OK with neither a name nor a group does nothing; a preset that could not be written
// is reported and the dialog stays open with what was typed. A saved preset becomes
// the current one ('stvS'). [host thread]
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/SaveParameterRules.h"
#include "model/Value.h"
#include "toolkit/GenericDialog.h"
#include "window/SavePresetCommand.h"

class CApplication;
class CEditDropDown;
class CFilterCheckbox;
class CTextBox;

class CSaveParameterDialog : public CGenericDialog {
 public:
  static constexpr const char* kTitle = "保存设置";

  explicit CSaveParameterDialog(CApplication* application);
  ~CSaveParameterDialog() override;

  // What the fields show when the dialog opens.
  void SetInitialTexts(const CSavePresetTexts& texts) { fInitial = texts; }

  void BuildControls() override;
  void Realize(bool refresh) override;
  bool OnOK() override;
  // Typing goes into the name at once: the dialog's first focusable control is the
  // name field's arrow.
  void OnCreated() override;

  // Both lists afresh from the application's presets.
  void FillSuggestions();
  static bool ListContains(const CEditDropDown& list, const char* text);

  CEditDropDown* GetNameDropDown() const { return fNameDropDown; }
  CEditDropDown* GetGroupDropDown() const { return fGroupDropDown; }
  CTextBox* GetCommentBox() const { return fCommentBox; }
  std::vector<CValue>& GetSubsetValues() { return fSubsetValues; }
  const char* GetNameBuffer() const { return fName.data(); }
  const char* GetGroupBuffer() const { return fGroup.data(); }
  const char* GetCommentBuffer() const { return fComment.data(); }

 private:
  CEditDropDown* AddTextRow(CGenericControl& page, const char* label, const char* toolTip,
                            const std::string& text, char* buffer, int32_t size);
  void AddCommentRow(CGenericControl& page);
  void AddSubsetGroup(CGenericControl& page);
  // The texts of the fields into their buffers, each cut to fit.
  void CopyTextsToBuffers();
  void FocusName();

  std::vector<CValue> fSubsetValues;  // the check boxes are bound to these
  std::array<char, kSaveNameBufferSize> fName{};
  std::array<char, kSaveNameBufferSize> fGroup{};
  std::array<char, kSaveCommentBufferSize> fComment{};
  CEditDropDown* fNameDropDown = nullptr;
  CEditDropDown* fGroupDropDown = nullptr;
  CTextBox* fCommentBox = nullptr;
  CSavePresetTexts fInitial;
};

// Runs the dialog over the owner (the filter window) with the initial texts; true
// when a preset was saved and made the current one.
bool RunSaveParameterDialog(CApplication& application, CGenericControl* owner, const CSavePresetTexts& initial);
