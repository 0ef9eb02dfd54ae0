/*
 * Builds a fixed-size box with two buttons, a name and version label, a picture and a notice, and
 * gives the buttons their click behaviour. BuildControls works from the outer group inwards and
 * tests each group before filling it, so a group that can't be made costs only its own branch. A
 * click passes through CAboutPushButton::OnClick, which closes the box when it isn't the main
 * dialog and then hands the application to the button's own Perform.
 */
#include "dialogs/AboutDialog.h"

#include <memory>

#include "app/Application.h"
#include "app/UpdateAgentControl.h"
#include "dialogs/DialogPage.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/SimpleString.h"

namespace {

constexpr int32_t kProductFont = 6;
constexpr int32_t kSmallFont = 7;
constexpr const char* kNotice = "降噪滤镜：去除照片中的颗粒与色斑，保留细节。";

template <typename T>
T* AddButton(CGenericControl& container, const char* text) {
  // The container takes the button over through the moved pointer; the caller gets a borrowed one.
  // The cast relies on AddChild returning the object it was given.
  auto button = std::make_unique<T>(&container, text);
  button->SetWidth(130);
  button->SetHeight(23);
  return static_cast<T*>(container.AddChild(std::move(button)));
}

CFilterLabel* AddSizedLabel(CGenericControl& container, const char* text, int32_t width,
                            int32_t height) {
  CFilterLabel* label = container.AddLabel(text);
  if (label != nullptr) {
    label->SetWidth(width);
    label->SetHeight(height);
  }
  return label;
}

}  // namespace

std::string AboutVersionText() {
  CSimpleString text;
  text.Append("v");
  text.AppendInt(5);
  text.Append(".");
  text.AppendInt(0);
  text.Append(" (build ");
  text.AppendInt(5007);
  text.Append("-01");
  text.Append(")");
  return text.GetText();
}

CUpdatesPushButton* AddUpdatesPushButton(CGenericControl& container, const char* text) {
  return AddButton<CUpdatesPushButton>(container, text);
}

CPrefPushButton* AddPrefPushButton(CGenericControl& container, const char* text) {
  return AddButton<CPrefPushButton>(container, text);
}

void CAboutDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  SetClientSize(440, 380, true);
  SetupButtonBar(kLayoutIndependent, 0, nullptr, false);
}

void CAboutDialog::BuildControls() {
  if (CFilterParamGroup* page = AddDialogPage(*this)) {
    AddSpacer(*page, 10, 10);
    if (CFilterParamGroup* row = AddFramelessGroup(*page, true)) {
      if (CFilterParamGroup* buttons = AddFramelessGroup(*row, false)) {
        buttons->SetExtraSize(0);
        AddUpdatesPushButton(*buttons, "检查更新");
        AddSpacer(*buttons, 3, 3);
        AddPrefPushButton(*buttons, "首选项");
      }
      AddSpacer(*row, 40, 40);
      if (CFilterParamGroup* names = AddFramelessGroup(*row, false)) {
        if (CFilterLabel* product = AddSizedLabel(*names, "Grainmend滤镜", 200, 20)) {
          product->SetFontCode(kProductFont);
        }
        // The temporary string lives until the end of this statement, so its pointer holds for the
        // whole call but not beyond it.
        AddSizedLabel(*names, AboutVersionText().c_str(), 200, 20);
      }
    }
    AddSpacer(*page, 10, 10);
    AddSpacer(*page, 3, 3);
    AddSpacer(*page, 20, 20);
    AddSpacer(*page, 3, 3);
    if (CFilterParamGroup* row = AddFramelessGroup(*page, true)) {
      row->SetMargin(0);
      row->SetExtraSize(0);
      // Set up completely before the move into the row, because picture is null afterwards.
      auto picture = std::make_unique<CStaticBox>(row, "");
      picture->SetBitmapId(kPictureBitmap);
      picture->SetWidth(150);
      picture->SetHeight(30);
      picture->SetToolTip(kNotice);
      row->AddChild(std::move(picture));
      AddSpacer(*row, 0, 0);
      AddSpacer(*row, 3, 3);
      AddSpacer(*row, 3, 3);
      if (CFilterLabel* notice = AddSizedLabel(*row, kNotice, 250, 34)) notice->SetFontCode(kSmallFont);
    }
  }
  // Stands outside the page's branch, so the box gets its OK button even when no page could be
  // made.
  AddOKButton();
  SetBuilt(true);
}

void CAboutPushButton::OnClick(CPoint /*point*/) {
  CGenericDialog* root = GetRoot();
  CApplication* application = GetApplication();
  // Both pointers are fetched and tested before Close, so a click that can't be carried out leaves
  // the box open.
  if (root == nullptr || application == nullptr) return;
  // Over the filter window the box gives way to the dialog it opens. This button dies
  // with it only when the box is destroyed, which its owner does after DoModal.
  if (!root->IsMainDialog()) root->Close(CGenericDialog::kResultOK);
  Perform(*application);
}

void CUpdatesPushButton::Perform(CApplication& application) {
  // Without an agent the click shows nothing, though a box over the filter window has already been
  // closed by OnClick.
  if (CUpdateAgentControl* agent = application.GetUpdateAgent()) agent->ShowUpdateDialog();
}

void CPrefPushButton::Perform(CApplication& application) { application.ShowPreferencesDialog(); }
