// Parameter controls in real windows: the gallery of every control in both themes
// (screenshots under build/win32/screenshots/parameters-*.png for review), a slider
// dragged, wheeled and typed into through the modal loop, the shared caret timer made
// and deleted with the edit boxes, and a collapsed group that survives closing and
// reopening its dialog through 'prCg' (an application of the test's own, in memory).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaintSurface.h"
#include "UiHarness.h"
#include "model/Value.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/ValueEditBox.h"

namespace {

// One picture serves the image checkbox, the static box and the first image of the folding group's
// caption button; kGreyDot is used just as that button's second image.
constexpr int32_t kDot = 7003;
constexpr int32_t kGreyDot = 7004;
constexpr int32_t kGroupWidth = 380;

// The start goes in twice, as the constructor's seventh argument and again through
// SetCurrentValue, so the control opens at it. The test for the slider row relies on this: amount
// starts at 40 and its edit box must read "40".
CValue MakeValue(int32_t id, int32_t minimum, int32_t maximum, int32_t kind, const char* label, int32_t start) {
  CValue value(id, label, label, "", minimum, maximum, start, 1, 1, kind, 0, 0, 0, "key", false);
  value.SetCurrentValue(start);
  return value;
}

// The values the gallery's controls edit, and its dialog: the page holds two columns
// of groups; the button bar sits at the bottom.
struct CGalleryValues {
  CValue amount = MakeValue('amnt', 0, 100, 0, "\xCA\xFD\xC1\xBF", 40);            // "数量"
  CValue detail = MakeValue('dtil', 0, 100, 1, "\xCF\xB8\xBD\xDA", 75);            // "细节"
  CValue level = MakeValue('levl', -100, 100, 2, "\xC1\xC1\xB6\xC8", -20);          // "亮度"
  CValue dimmed = MakeValue('dimd', 0, 100, 0, "Disabled", 60);
  // The range 0 to 2 has to match the three labels added in the constructor below.
  CValue mode = MakeValue('mode', 0, 2, 4, "\xC4\xA3\xCA\xBD", 1);                  // "模式"
  int32_t preview = 1;
  int32_t sharpen = 0;
  // -1 is neither the on nor the off value and gives the mixed square.
  int32_t mixed = -1;
  int32_t locked = 1;
  int32_t choice = 2;
  int32_t picture = 1;
  CGalleryValues() {
    mode.AddLabel("\xB1\xEA\xD7\xBC");  // "标准"
    mode.AddLabel("\xC8\xCB\xCF\xF1");  // "人像"
    mode.AddLabel("\xB7\xE7\xBE\xB0");  // "风景"
  }
};

class CParameterDialog : public CProbeDialog {
 public:
  void LayoutControls() override { SetupButtonBar(kLayoutIndependent, 2, nullptr, false); }
  // Counts calls and ignores which control reported and how, so a test can check that changes
  // reached the dialog.
  void OnParameterChanged(CGenericControl*, bool, bool) override { ++reports; }
  int32_t reports = 0;
};

// Borrowed pointers that stay null until BuildGallery has run; the controls belong to their
// parents in the dialog.
struct CGalleryControls {
  CFilterSlider* amount = nullptr;
  CFilterParamGroup* folding = nullptr;
};

CFilterParamGroup* Column(CParameterDialog& d, const char* caption, int32_t style) {
  CFilterParamGroup* group = d.AddParamGroup(caption);
  group->SetGroupStyle(style);
  group->SetWidth(kGroupWidth);
  return group;
}

// Hands the new control to its parent, which owns it from then on. The parent is passed twice, as
// the receiver of the child and as the constructor's first argument. The returned pointer is for
// setting up the control and must not be deleted.
template <typename T, typename... Args>
T* Add(CGenericControl* parent, Args&&... args) {
  return static_cast<T*>(parent->AddChild(std::make_unique<T>(parent, std::forward<Args>(args)...)));
}

// Runs from the dialog's build hook. The controls get addresses inside v, so v has to outlive the
// dialog's controls.
void BuildGallery(CParameterDialog& d, CGalleryValues& v, CGalleryControls& out) {
  CFilterParamGroup* page = d.CreateParamGroup();
  page->SetLayoutMode(kLayoutLeftToRight);
  page->SetSpacing(10);

  CFilterParamGroup* sliders = Column(d, "\xD4\xEB\xC9\xF9 Noise", 0);  // "噪声"
  out.amount = Add<CFilterSlider>(sliders, "\xCA\xFD\xC1\xBF", &v.amount, -1);
  Add<CFilterSlider>(sliders, "\xCF\xB8\xBD\xDA", &v.detail, -1);
  Add<CFilterSlider>(sliders, "\xC1\xC1\xB6\xC8", &v.level, -1);
  CFilterSlider* dimmed = Add<CFilterSlider>(sliders, "Disabled", &v.dimmed, -1);
  dimmed->SetEnableAllowed(false);
  dimmed->Enable(false);
  Add<CFilterDropDown>(sliders, "\xC4\xA3\xCA\xBD", &v.mode);
  // Both drop-downs edit the same value, so they differ in frame style and caption but not in what
  // they select.
  CFilterDropDown* flat = Add<CFilterDropDown>(sliders, "Flat", &v.mode);
  flat->SetFrameStyle(1);
  CFilterLabel* note = sliders->AddLabel(
      "\xCB\xB5\xC3\xF7\xCE\xC4\xD7\xD6\xBB\xE1\xD7\xD4\xB6\xAF\xBB\xBB\xD0\xD0\xCF\xD4\xCA\xBE"
      "\xD4\xDA\xD5\xE2\xC0\xEF: a caption label wraps its words onto a second line.");  // "说明文字会自动换行显示在这里"
  note->SetHeight(36);

  CFilterParamGroup* options = Column(d, "\xD1\xA1\xCF\xEE Options", 1);  // "选项"
  Add<CFilterCheckbox>(options, "\xCF\xD4\xCA\xBE\xD4\xA4\xC0\xC0", &v.preview);  // "显示预览"
  Add<CFilterCheckbox>(options, "\xC8\xF1\xBB\xAF\xB1\xDF\xD4\xB5", &v.sharpen);  // "锐化边缘"
  Add<CFilterCheckbox>(options, "Mixed", &v.mixed);
  Add<CFilterCheckbox>(options, "Disabled", &v.locked)->Enable(false);
  // The three radio buttons share one variable and differ in their on value, 1 to 3. With choice
  // starting at 2, "Radio two" is the one marked. Only the first starts a group, which keeps the
  // three together.
  for (int32_t i = 1; i <= 3; ++i) {
    const char* names[3] = {"Radio one", "Radio two", "Radio three"};
    CFilterRadioButton* radio = Add<CFilterRadioButton>(options, names[i - 1], &v.choice);
    radio->SetOnValue(i);
    radio->SetGroupStart(i == 1);
  }
  CImageCheckbox* image = Add<CImageCheckbox>(options, "", &v.picture);
  image->SetBitmapId(kDot);
  image->SetHorzAlign(1);
  image->SetWidth(25);
  CStaticBox* box = Add<CStaticBox>(options, "Static box");
  box->SetBitmapId(kDot);
  box->SetHeight(24);
  CTextBox* text = Add<CTextBox>(options, "Text box: typed notes");
  text->SetHeight(40);

  // The space before "Collapsible" is needed: a hex escape takes in every hex digit that follows,
  // and "C" is one.
  out.folding = sliders->AddParamGroup("\xD5\xDB\xB5\xFE\xD7\xE9 Collapsible");  // "折叠组"
  out.folding->SetCollapsible(true);
  out.folding->SetGroupStyle(2);
  out.folding->AddCaptionButton(300, kDot, kGreyDot, "\xB0\xEF\xD6\xFA");  // "帮助"
  out.folding->AddLabel("Inside the collapsible group");

  d.AddOKButton();
  d.AddCancelButton();
}

// 2 * 380 + 40 = 800 pixels: both columns, the spacing of 10 between them, and 30 left over for
// margins.
constexpr int32_t kClientWidth = 2 * kGroupWidth + 40;
constexpr int32_t kClientHeight = 420;

// Needs the dialog's window, so it is called after CreateModeless or from the first step of a
// script inside the modal loop.
void ShowDialog(CGenericDialog& dialog) { ShowDialogWithClientSize(dialog, kClientWidth, kClientHeight); }

// One gallery dialog on the application's preferences.
struct CGalleryRun {
  // The hook captures this, so a run must stay where it was constructed. Nothing is built yet: the
  // controls are filled in when the dialog calls build. The application is kept by address and
  // must outlive the run.
  explicit CGalleryRun(CApplication& application) {
    dialog.SetApplication(&application);
    dialog.build = [this](CProbeDialog&) { BuildGallery(dialog, values, controls); };
  }
  // Members are destroyed in reverse order, so the dialog and its controls go before the values
  // they point to. Keep the values declared first.
  CGalleryValues values;
  CGalleryControls controls;
  CParameterDialog dialog;
};

class ParameterUi : public PainterUi {
 protected:
  void SetUp() override {
    // Real timers are needed for the caret and for the delayed collapse; the former backend is
    // kept so that TearDown can put it back.
    previousTimers = SetTimerBackend(&GetWin32TimerBackend());
    // Generous: the first dialog of a program in a busy, freshly made Wine prefix can
    // take many seconds to map its fonts.
    watchdog = std::make_unique<CWatchdog>(45000);
  }
  void TearDown() override {
    // Leftover messages are handled while the real timer backend is still installed. The watchdog
    // has to be asked before it is reset, and the backend is restored last.
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired());
    watchdog.reset();
    SetTimerBackend(previousTimers);
  }
  std::unique_ptr<CWatchdog> watchdog;
  CTimerBackend* previousTimers = nullptr;
};

TEST_F(ParameterUi, GalleryInBothThemes) {
  for (int32_t theme : {kThemeBlack, kThemeSilver}) {
    const std::string name = theme == kThemeBlack ? "black" : "silver";
    SCOPED_TRACE(name);
    // Each theme gets its own application and dialog, so nothing carries over from the black pass
    // to the silver one.
    CThemeApplication application(theme, 80);
    CGalleryRun run(application);
    CGalleryControls& controls = run.controls;
    CParameterDialog& dialog = run.dialog;
    ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
    ShowDialog(dialog);
    ASSERT_TRUE(SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/parameters-" + name + ".png"));
    // The slider row's edit box shows the value; every control has its window.
    EXPECT_EQ(controls.amount->GetEditBox()->FormattedValue(), "40");
    EXPECT_NE(controls.amount->GetWindow(), nullptr);
    dialog.Close(CGenericDialog::kResultCancel);
  }
}

TEST_F(ParameterUi, SliderFollowsTheMouseWheelAndKeysThroughTheLoop) {
  CThemeApplication application(kThemeBlack, 80);
  CGalleryRun run(application);
  CGalleryValues& values = run.values;
  CGalleryControls& controls = run.controls;
  CParameterDialog& dialog = run.dialog;
  std::vector<int32_t> seen;
  std::string boxText;
  bool timerWhileOpen = false;
  // Gives the screen point at a percentage of the bar's length, at mid-height of the row. On a bar
  // 200 pixels wide, 90 lands 180 pixels from its left end. The rectangles are read at each call,
  // because the window does not exist until the loop runs.
  auto barPoint = [&](int32_t fraction) {
    const RECT r = ScreenRectOf(controls.amount->GetWindow());
    const CRect& bar = *controls.amount->GetSliderBar()->GetRect();
    return POINT{r.left + bar.left + (bar.right - bar.left) * fraction / 100, (r.top + r.bottom) / 2};
  };
  // The steps run inside DoModal, one at a time. Posted input is only queued, so its effect is
  // read in a later step, never in the one that posts it.
  CScript script({
      [&] {
        ShowDialog(dialog);
        // Sampled while the dialog is open, since the timer goes away with the edit boxes.
        timerWhileOpen = GetValueEditBoxTimer() != nullptr && GetValueEditBoxTimer()->GetId() != 0;
      },
      [&] { PostMouse(WM_LBUTTONDOWN, barPoint(20), MK_LBUTTON); },
      [&] { PostMouse(WM_MOUSEMOVE, barPoint(50), MK_LBUTTON); },
      [&] { PostMouse(WM_MOUSEMOVE, barPoint(90), MK_LBUTTON); },
      [&] { PostMouse(WM_LBUTTONUP, barPoint(90)); },
      [&] {
        seen.push_back(values.amount.GetCurrentValue());
        boxText = controls.amount->GetEditBox()->FormattedValue();
        PostWheel(barPoint(90), -120);
      },
      [&] {
        seen.push_back(values.amount.GetCurrentValue());
        PostKey(WM_KEYDOWN, VK_UP);
      },
      [&] {
        seen.push_back(values.amount.GetCurrentValue());
        PostKey(WM_KEYDOWN, VK_DOWN, true);  // ten steps with Shift
      },
      [&] {
        seen.push_back(values.amount.GetCurrentValue());
        // Shift is still down from the previous key; left so, End would extend a selection instead
        // of just moving the caret.
        SetModifierKeys(false, false, false);
        // Typing: select the whole number with Shift+Home, then type 3 and 3.
        PostKey(WM_KEYDOWN, VK_END);
      },
      [&] { PostKey(WM_KEYDOWN, VK_HOME, true); },
      [&] {
        // Shift is released again so that the key types a digit. The number is selected, so the
        // first 3 replaces it and the second makes 33.
        SetModifierKeys(false, false, false);
        PostKey(WM_KEYDOWN, '3');
      },
      [&] { PostKey(WM_KEYDOWN, '3'); },
      [&] {
        seen.push_back(values.amount.GetCurrentValue());
        dialog.Close(CGenericDialog::kResultCancel);
      },
  }, 60);
  dialog.DoModal(nullptr, "Sliders", false);
  // Stops here if a step was missed, as the lines below index all five readings. A drag that ends
  // at 90 gives 90, 89, 90, 80 and 33.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_GE(seen[0], 88);  // dragged to 90 % of the bar
  EXPECT_LE(seen[0], 91);
  EXPECT_EQ(boxText, std::to_string(seen[0]));
  EXPECT_EQ(seen[1], seen[0] - 1);  // wheel down
  EXPECT_EQ(seen[2], seen[1] + 1);  // Up
  EXPECT_EQ(seen[3], seen[2] - 10);  // Shift+Down
  EXPECT_EQ(seen[4], 33);
  // The drag, the wheel, the two arrow keys and the typing each change the value, so at least five
  // reports are due.
  EXPECT_GT(dialog.reports, 4);
  EXPECT_TRUE(timerWhileOpen);
}

TEST_F(ParameterUi, CaretTimerLivesWithTheEditBoxes) {
  CThemeApplication application(kThemeBlack, 80);
  {
    CGalleryRun run(application);
    ASSERT_TRUE(run.dialog.CreateModeless(nullptr, nullptr, false));
    ASSERT_NE(GetValueEditBoxTimer(), nullptr);
    EXPECT_NE(GetValueEditBoxTimer()->GetId(), 0u);
    run.dialog.Close(CGenericDialog::kResultCancel);
  }
  EXPECT_EQ(GetValueEditBoxTimer(), nullptr);
}

TEST_F(ParameterUi, CollapsedGroupSurvivesCloseAndReopen) {
  CThemeApplication application(kThemeBlack, 80);
  // Clears the stored bits so that the first run starts with the group expanded.
  application.Set('prCg', 0);
  // First run: a click on the arrow through the modal loop, then the 200 ms toggle.
  bool collapsed = false;
  // Kept outside the scope because the controls they are read from are gone when it ends.
  bool saved = false;
  {
    CGalleryRun run(application);
    CGalleryControls& controls = run.controls;
    CParameterDialog& dialog = run.dialog;
    // The arrow's rectangle is relative to the group's window, so its middle is added to the
    // window's screen corner.
    auto arrowPoint = [&] {
      const RECT r = ScreenRectOf(controls.folding->GetWindow());
      const CRect& arrow = controls.folding->GetArrowRect();
      return POINT{r.left + (arrow.left + arrow.right) / 2, r.top + (arrow.top + arrow.bottom) / 2};
    };
    std::vector<std::function<void()>> steps = {
        [&] { ShowDialog(dialog); },
        [&] { PostMouse(WM_LBUTTONDOWN, arrowPoint(), MK_LBUTTON); },
        [&] { PostMouse(WM_LBUTTONUP, arrowPoint()); },
    };
    // Six empty steps of 60 ms make 360 ms, comfortably more than the toggle's 200 ms.
    for (int32_t i = 0; i < 6; ++i) steps.push_back([] {});  // the toggle's delay passes
    steps.push_back([&] {
      collapsed = !controls.folding->IsExpanded();
      saved = SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/parameters-collapsed.png");
      dialog.Close(CGenericDialog::kResultCancel);
    });
    CScript script(steps, 60);
    dialog.DoModal(nullptr, "Groups", false);
  }
  EXPECT_TRUE(collapsed);
  EXPECT_TRUE(saved);
  // The group's collapse bit is 0, so collapsed is stored as 1 << 0 = 1. The application outlives
  // the first run and carries this to the second.
  EXPECT_EQ(application.GetPreferences().GetValueOf('prCg', 0), 1);
  // Second run: the same group starts collapsed.
  CGalleryRun run(application);
  CGalleryControls& controls = run.controls;
  CParameterDialog& dialog = run.dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  EXPECT_FALSE(controls.folding->IsExpanded());
  // The rebuilt group must get the same bit as before, or it would read another group's state.
  EXPECT_EQ(controls.folding->GetCollapseBit(), 0);
  dialog.Close(CGenericDialog::kResultCancel);
}

}  // namespace
