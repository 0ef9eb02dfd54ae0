// CUpdateDialog ("更新"): the state of the update check, the running and the new
// version, a button that starts a check or opens the download page, and whether the
// filter checks by itself. The agent embeds one and runs it modally over its owner.
// [host thread]
#pragma once

#include <cstdint>

#include "dialogs/UpdateProtocol.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/PushButtons.h"

class CAutoUpdateAgent;
class CFilterCheckbox;
class CFilterLabel;
class CUpdateDialog;

// "现在检查" while nothing was checked, "下载" when an update is available.
class CDownloadPushButton : public CPushButton {
 public:
  CDownloadPushButton(CGenericControl* parent, CUpdateDialog* dialog);
  void OnClick(CPoint point) override;

 private:
  CUpdateDialog* fDialog;  // not owned: the root
};

class CUpdateDialog : public CGenericDialog {
 public:
  explicit CUpdateDialog(CApplication* application);

  CAutoUpdateAgent* GetAgent() const { return fAgent; }
  void SetAgent(CAutoUpdateAgent* agent) { fAgent = agent; }
  const CUpdateResult& GetResult() const { return fResult; }
  void SetResult(const CUpdateResult& result) { fResult = result; }
  int32_t GetAutomatic() const { return fAutomatic; }
  int32_t GetSchedule() const { return fSchedule; }

  void InitDialog() override;
  void BuildControls() override;
  void Realize(bool refresh) override;
  void OnDialogOK() override;
  // The labels and the button from the copied result words.
  void UpdateTexts();
  // What the button does for the copied status.
  void OnDownloadClicked();

 private:
  void ReadPreferences();

  CAutoUpdateAgent* fAgent = nullptr;  // not owned
  CUpdateResult fResult;
  int32_t fAutomatic = 0;
  int32_t fSchedule = 0;
  CFilterLabel* fStatusLabel = nullptr;   // children; not owned separately
  CFilterLabel* fRunningLabel = nullptr;
  CFilterLabel* fNewLabel = nullptr;
  CDownloadPushButton* fDownloadButton = nullptr;
  CFilterCheckbox* fAutomaticBox = nullptr;
};
