// The tree and its scroll bars in real windows: in-place editing in a real edit box
// (Ctrl+Enter commits, Escape cancels, losing the focus commits, Enter makes a new line
// in a description), a held scroll arrow that repeats, and a tree of a few hundred rows
// painted, scrolled by the wheel and by dragging the thumb (screenshots are kept under
// build/win32/screenshots/tree-*.png for review).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaintSurface.h"
#include "UiHarness.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/TreeControl.h"
#include "toolkit/win32/WinControlDC.h"

namespace {

constexpr int32_t kClientWidth = 420;
constexpr int32_t kClientHeight = 320;

// A dialog whose tree fills the client area but for a strip at the bottom, where a text
// box takes the focus when a test wants it elsewhere.
class CTreeDialog : public CProbeDialog {
 public:
  CTreeDialog() {
    build = [this](CProbeDialog& d) {
      tree = static_cast<CTreeControl*>(d.AddChild(std::make_unique<CTreeControl>(&d, false, false)));
      other = static_cast<CTextBox*>(d.AddChild(std::make_unique<CTextBox>(&d, "elsewhere")));
      if (fill) fill(*tree);
    };
  }
  void LayoutControls() override {
    CRect client;
    GetClientRectAtOrigin(client);
    if (tree != nullptr) tree->SetRect(CRect{10, 10, client.right - 10, client.bottom - 40});
    if (other != nullptr) other->SetRect(CRect{10, client.bottom - 32, 200, client.bottom - 10});
  }
  std::function<void(CTreeControl&)> fill;
  CTreeControl* tree = nullptr;
  CTextBox* other = nullptr;
};

// Thirty groups of ten presets, every group expanded: 330 rows. Every fifth preset has a
// description, and the groups are headers.
void FillPresets(CTreeControl& tree) {
  for (int32_t g = 0; g < 30; ++g) {
    CTreeItem* group = tree.AddItem(("\xD7\xE9 Group " + std::to_string(g + 1)).c_str(), g);  // "组"
    group->header = true;
    group->selectable = false;
    for (int32_t p = 0; p < 10; ++p) {
      CTreeItem* preset = group->AddItem(("Preset " + std::to_string(g + 1) + "." + std::to_string(p + 1)).c_str(),
                                         static_cast<uint32_t>(g * 100 + p));
      if (p % 5 == 2) preset->description = "\xC3\xE8\xCA\xF6 a short description";  // "描述"
    }
    group->SetExpanded(true);
  }
}

class TreeUi : public PainterUi {
 protected:
  void SetUp() override {
    previousTimers = SetTimerBackend(&GetWin32TimerBackend());
    watchdog = std::make_unique<CWatchdog>(45000);
    CThemeApplication* app = &application;
    dialog.SetApplication(app);
  }
  void TearDown() override {
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired());
    watchdog.reset();
    SetTimerBackend(previousTimers);
  }
  // A point of the tree's client area on the screen.
  POINT TreePoint(int32_t x, int32_t y) const {
    const RECT r = ScreenRectOf(dialog.tree->GetWindow());
    return POINT{r.left + x, r.top + y};
  }
  std::string EditText() const { return dialog.tree->GetEditBox().ReadWindowText(); }
  // Posts characters as key presses (the loop translates them into characters).
  static std::vector<std::function<void()>> TypeKeys(const std::string& keys) {
    std::vector<std::function<void()>> steps;
    for (char key : keys) steps.push_back([key] { PostKey(WM_KEYDOWN, static_cast<UINT>(key)); });
    return steps;
  }
  static void Append(std::vector<std::function<void()>>& steps, std::vector<std::function<void()>> more) {
    for (auto& step : more) steps.push_back(std::move(step));
  }

  CThemeApplication application{kThemeBlack, 80};
  CTreeDialog dialog;
  std::unique_ptr<CWatchdog> watchdog;
  CTimerBackend* previousTimers = nullptr;
};

TEST_F(TreeUi, EditingInARealEditBox) {
  dialog.fill = [](CTreeControl& tree) {
    CTreeItem* group = tree.AddItem("Group", 1);
    group->AddItem("Alpha", 11)->description = "old";
    group->AddItem("Beta", 12);
    group->SetExpanded(true);
  };
  CTreeItem* alpha = nullptr;
  CTreeItem* beta = nullptr;
  std::vector<std::string> seen;
  bool editorFocused = false;
  std::vector<std::function<void()>> steps = {
      [&] {
        ShowDialogWithClientSize(dialog, kClientWidth, kClientHeight);
        alpha = dialog.tree->GetRootItem().GetChild(0)->GetChild(0);
        beta = dialog.tree->GetRootItem().GetChild(0)->GetChild(1);
        dialog.tree->SelectItem(alpha, false, false);
        dialog.tree->BeginEdit(0);
        editorFocused = GetFocus() == ToHwnd(dialog.tree->GetEditBox().GetWindow());
        PostKey(WM_KEYDOWN, VK_END);
      },
  };
  // The name: typed at its end, committed with Ctrl+Enter.
  Append(steps, TypeKeys("XY"));
  steps.push_back([] { PostKey(WM_KEYDOWN, VK_RETURN, false, true); });
  steps.push_back([&] {
    SetModifierKeys(false, false, false);
    seen.push_back(alpha->text);
    // The description: Enter makes a new line inside the box, Ctrl+Enter commits.
    dialog.tree->BeginEdit(1);
    PostKey(WM_KEYDOWN, VK_END);
  });
  Append(steps, TypeKeys("A"));
  steps.push_back([] { PostKey(WM_KEYDOWN, VK_RETURN); });
  Append(steps, TypeKeys("B"));
  steps.push_back([&] {
    seen.push_back(EditText());
    seen.push_back(dialog.tree->GetEditBox().IsShown() ? "open" : "closed");
    PumpUntilIdle(&dialog);
    SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/tree-editor-open.png");
    PostKey(WM_KEYDOWN, VK_RETURN, false, true);
  });
  steps.push_back([&] {
    SetModifierKeys(false, false, false);
    seen.push_back(alpha->description);
    // Escape: the typing is dropped and the dialog stays open.
    dialog.tree->SelectItem(beta, false, false);
    dialog.tree->BeginEdit(0);
  });
  Append(steps, TypeKeys("Z"));
  steps.push_back([] { PostKey(WM_KEYDOWN, VK_ESCAPE); });
  steps.push_back([&] {
    seen.push_back(beta->text);
    seen.push_back(dialog.GetWindow() != nullptr && IsWindow(ToHwnd(dialog.GetWindow())) ? "dialog open" : "closed");
    dialog.tree->BeginEdit(0);
    PostKey(WM_KEYDOWN, VK_END);
  });
  // Focus loss: the typing is kept.
  Append(steps, TypeKeys("Q"));
  steps.push_back([&] { SetFocus(ToHwnd(dialog.other->GetWindow())); });
  steps.push_back([&] {
    seen.push_back(beta->text);
    seen.push_back(dialog.tree->GetEditBox().IsShown() ? "open" : "closed");
    // Enter in a name ends the edit as well.
    dialog.tree->BeginEdit(0);
    PostKey(WM_KEYDOWN, VK_END);
  });
  Append(steps, TypeKeys("R"));
  steps.push_back([] { PostKey(WM_KEYDOWN, VK_RETURN); });
  steps.push_back([&] {
    seen.push_back(beta->text);
    seen.push_back(SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/tree-editing.png")
                       ? "saved"
                       : "not saved");
    dialog.Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 60);
  dialog.DoModal(nullptr, "Tree editing", false);
  EXPECT_TRUE(editorFocused);
  // Letter keys without Shift type small letters.
  const std::vector<std::string> expected{"Alphaxy",    "olda\r\nb", "open",   "olda\r\nb", "Beta",
                                          "dialog open", "Betaq",    "closed", "Betaqr",    "saved"};
  EXPECT_EQ(seen, expected);
}

TEST_F(TreeUi, AHeldScrollArrowRepeats) {
  dialog.fill = FillPresets;
  std::vector<int32_t> positions;
  POINT arrow{};
  std::vector<std::function<void()>> steps = {
      [&] {
        ShowDialogWithClientSize(dialog, kClientWidth, kClientHeight);
        const CRect part = dialog.tree->GetVerticalBar().GetPartRect(CScrollBar::kSecondArrow);
        arrow = TreePoint((part.left + part.right) / 2, (part.top + part.bottom) / 2);
        PostMouse(WM_LBUTTONDOWN, arrow, MK_LBUTTON);
      },
      [&] { positions.push_back(dialog.tree->GetScrollPosition().y); },  // one line at once
  };
  // Held for about a second: the first repeat after 500 ms, then every 100 ms.
  for (int32_t i = 0; i < 16; ++i) steps.push_back([] {});
  steps.push_back([&] {
    positions.push_back(dialog.tree->GetScrollPosition().y);
    PostMouse(WM_LBUTTONUP, arrow);
  });
  for (int32_t i = 0; i < 8; ++i) steps.push_back([] {});
  steps.push_back([&] {
    positions.push_back(dialog.tree->GetScrollPosition().y);
    dialog.Close(CGenericDialog::kResultCancel);
  });
  CScript script(steps, 60);
  dialog.DoModal(nullptr, "Held arrow", false);
  ASSERT_EQ(positions.size(), 3u);
  const int32_t line = dialog.tree->GetVerticalBar().GetLineStep();
  EXPECT_EQ(positions[0], line);
  EXPECT_GE(positions[1], 3 * line);  // repeated while held
  EXPECT_EQ(positions[1] % line, 0);
  EXPECT_EQ(positions[2], positions[1]);  // and stopped on release
}

TEST_F(TreeUi, HundredsOfRowsPaintAndScroll) {
  dialog.fill = FillPresets;
  int32_t afterWheel = -1;
  int32_t afterDrag = -1;
  int32_t expectedDrag = -1;
  int32_t rows = 0;
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  bool saved = false;
  POINT grab{};
  std::vector<std::function<void()>> steps = {
      [&] {
        ShowDialogWithClientSize(dialog, kClientWidth, kClientHeight);
        rows = static_cast<int32_t>(dialog.tree->GetRows().size());
        PostWheel(TreePoint(100, 100), -120 * 3);
      },
      [&] {
        afterWheel = dialog.tree->GetScrollPosition().y;
        // Grab the thumb at its middle and drag it 60 pixels down.
        CScrollBar& bar = dialog.tree->GetVerticalBar();
        const CRect thumb = bar.GetPartRect(CScrollBar::kThumb);
        grab = TreePoint((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        const CScrollBarGeometry g = bar.GetGeometry();
        expectedDrag = ScrollValueAtThumb(g, bar.GetMaximum(), g.thumbStart + 60);
        PostMouse(WM_LBUTTONDOWN, grab, MK_LBUTTON);
      },
      [&] { PostMouse(WM_MOUSEMOVE, POINT{grab.x, grab.y + 30}, MK_LBUTTON); },
      [&] { PostMouse(WM_MOUSEMOVE, POINT{grab.x, grab.y + 60}, MK_LBUTTON); },
      [&] { PostMouse(WM_LBUTTONUP, POINT{grab.x, grab.y + 60}); },
      [&] {
        afterDrag = dialog.tree->GetScrollPosition().y;
        // A preset in view is selected, then the window is captured.
        dialog.tree->SelectItem(dialog.tree->HitTest(CPoint{100, afterDrag + 45}), false, false);
        dialog.tree->Invalidate(true, false);
        PumpUntilIdle(&dialog);
      },
      [&] {
        saved = SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/tree-rows.png", &pixels, &width);
        dialog.Close(CGenericDialog::kResultCancel);
      },
  };
  CScript script(steps, 80);
  dialog.DoModal(nullptr, "Tree rows", false);
  EXPECT_EQ(rows, 330);
  EXPECT_EQ(afterWheel, 48);  // three notches of 16 pixels
  EXPECT_GT(afterDrag, afterWheel);
  // The thumb moved with the pointer, 60 pixels along its track.
  EXPECT_EQ(afterDrag, expectedDrag);
  EXPECT_TRUE(saved);
  ASSERT_GT(width, 0);
  // The selected row's fill (the background darkened four times) shows in the capture.
  CPaintSurface probe(1, 1);
  WinControlDC painter(dialog.tree, probe.Dc());
  const ColorRef b = painter.RoleColor4();
  const ColorRef fill = DarkenColor(DarkenColor(DarkenColor(DarkenColor(b))));
  const uint32_t rgb = RedOf(fill) << 16 | GreenOf(fill) << 8 | BlueOf(fill);
  int32_t filled = 0;
  for (uint32_t p : pixels) filled += (p & 0xFFFFFF) == rgb ? 1 : 0;
  EXPECT_GT(filled, 100);
}

}  // namespace
