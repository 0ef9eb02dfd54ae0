// Control windows under Wine: ids, parents, classes, styles and places; hover; tool-tip
// text; painting; rendering into memory and the screenshot of a test dialog.
#include "UiTest.h"

#include <commctrl.h>

#include <cstdio>

namespace {

// The buffer starts zeroed, so a window that no longer exists gives an empty name rather than
// garbage.
std::string ClassOf(NativeWindow window) {
  char name[64] = {};
  GetClassNameA(ToHwnd(window), name, sizeof name);
  return name;
}

// The place relative to the parent window's client area. For a nested control that is its group,
// not the dialog.
RECT RectInParent(NativeWindow window) {
  RECT r = ScreenRectOf(window);
  MapWindowPoints(nullptr, GetParent(ToHwnd(window)), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LONG StyleOf(NativeWindow window) { return GetWindowLongA(ToHwnd(window), GWL_STYLE); }

}  // namespace

// Window texts pass through the ANSI functions, so the Chinese captions and labels of these tests
// come out right only under code page 936.
TEST_F(Win32Ui, TheCodePageIsChinese) { EXPECT_EQ(GetACP(), 936u); }

TEST_F(Win32Ui, ControlWindowsHaveIdsParentsClassesStylesAndPlaces) {
  CProbeDialog dialog;
  CSampleTree s;
  // The controls are made when the dialog is realised, so the pointers in the sample tree may be
  // used only after CreateModeless has succeeded. That is why its result is asserted, not just
  // expected.
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  HWND window = ToHwnd(dialog.GetWindow());
  EXPECT_EQ(ClassOf(window), "#32770");
  EXPECT_NE(StyleOf(window) & WS_POPUP, 0);
  EXPECT_EQ(StyleOf(window) & WS_CAPTION, 0);  // a popup without title has no frame
  EXPECT_FALSE(IsWindowVisible(window));

  // Ids count up from 1000 in depth-first order: b, a child of the group, gets its number before
  // c, the group's next sibling.
  EXPECT_EQ(GetDlgCtrlID(ToHwnd(s.a->GetWindow())), 1000);
  EXPECT_EQ(GetDlgCtrlID(ToHwnd(s.group->GetWindow())), 1001);
  EXPECT_EQ(GetDlgCtrlID(ToHwnd(s.b->GetWindow())), 1002);
  EXPECT_EQ(GetDlgCtrlID(ToHwnd(s.c->GetWindow())), 1003);
  EXPECT_EQ(GetParent(ToHwnd(s.a->GetWindow())), window);
  EXPECT_EQ(GetParent(ToHwnd(s.b->GetWindow())), ToHwnd(s.group->GetWindow()));
  EXPECT_EQ(GetParent(ToHwnd(s.c->GetWindow())), window);
  // Window class names do not depend on case, so the comparison ignores it.
  EXPECT_EQ(lstrcmpiA(ClassOf(s.a->GetWindow()).c_str(), "Button"), 0);
  EXPECT_EQ(lstrcmpiA(ClassOf(s.group->GetWindow()).c_str(), "Static"), 0);
  // The button type is a number in the low bits, not a set of flags, so it is masked out and
  // compared whole.
  EXPECT_EQ(StyleOf(s.a->GetWindow()) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(StyleOf(s.group->GetWindow()) & SS_TYPEMASK, SS_OWNERDRAW);
  const LONG childBits = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Compared with the full set, since a test against zero would pass with only one of the three
  // bits present.
  EXPECT_EQ(StyleOf(s.a->GetWindow()) & childBits, childBits);

  // Measured from the group, b's parent: 40 wide and 20 high at (10, 20).
  const RECT rb = RectInParent(s.b->GetWindow());
  EXPECT_EQ(rb.left, 10);
  EXPECT_EQ(rb.top, 20);
  EXPECT_EQ(rb.right, 50);
  EXPECT_EQ(rb.bottom, 40);
  const RECT rc = RectInParent(s.c->GetWindow());
  EXPECT_EQ(rc.left, 5);
  EXPECT_EQ(rc.top, 50);

  EXPECT_NE(StyleOf(s.a->GetWindow()) & WS_VISIBLE, 0);
  EXPECT_EQ(StyleOf(s.hidden->GetWindow()) & WS_VISIBLE, 0);
  EXPECT_NE(StyleOf(s.disabled->GetWindow()) & WS_DISABLED, 0);
  // From here on the windows already exist, so each setter has to reach the real window and not
  // only the control's own state.
  s.a->Show(false);
  EXPECT_EQ(StyleOf(s.a->GetWindow()) & WS_VISIBLE, 0);
  s.a->Enable(false);
  EXPECT_NE(StyleOf(s.a->GetWindow()) & WS_DISABLED, 0);
  s.a->SetText("renamed");
  char text[32] = {};
  GetWindowTextA(ToHwnd(s.a->GetWindow()), text, sizeof text);
  EXPECT_STREQ(text, "renamed");

  // The window's user data points back at its control object.
  EXPECT_EQ(GetWindowLongPtrA(ToHwnd(s.a->GetWindow()), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(s.a));
  // A control without a tool (a tool tip subclasses its tools on top of us).
  EXPECT_EQ(GetWindowLongPtrA(ToHwnd(s.b->GetWindow()), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(&ControlSubclassProc));
  EXPECT_NE(GetPropA(ToHwnd(s.a->GetWindow()), kReplacedProcProperty), nullptr);
  // One tool: only the control with a tool-tip text.
  HWND tips = ToHwnd(dialog.GetSecondWindow());
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(lstrcmpiA(ClassOf(tips).c_str(), TOOLTIPS_CLASSA), 0);
  EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_NE(GetWindowLongA(tips, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(Win32Ui, DeletingAControlOrTheDialogLeavesNoWindowBehind) {
  auto dialog = std::make_unique<CProbeDialog>();
  CSampleTree s;
  s.BuildWhenRealised(*dialog, nullptr);
  ASSERT_TRUE(dialog->CreateModeless(nullptr, nullptr, false));
  // The handles are saved first: after the deletions the control objects are gone and can no
  // longer be asked for their windows.
  HWND a = ToHwnd(s.a->GetWindow());
  HWND b = ToHwnd(s.b->GetWindow());
  HWND window = ToHwnd(dialog->GetWindow());
  ASSERT_TRUE(dialog->DeleteChild(0));
  EXPECT_FALSE(IsWindow(a));
  // Deleting the dialog object has to take its own window and the remaining children with it, here
  // b inside the group.
  dialog.reset();
  EXPECT_FALSE(IsWindow(b));
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Win32Ui, HoveringGivesExactlyOneEnterAndOneLeave) {
  // Declared before the dialog, so it is destroyed after it and can still take entries while the
  // dialog and its controls go away.
  CCallLog log;
  CProbeDialog dialog(&log);
  CSampleTree s;
  s.BuildWhenRealised(dialog, &log);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  ShowAt(dialog, 200, 200, 400, 300);
  const RECT a = ScreenRectOf(s.a->GetWindow());
  // Parks the pointer outside the dialog, which covers 200 to 600 by 200 to 500. The log is
  // cleared only after the pump, so counting starts with the pointer known to be away.
  SetCursorPos(700, 700);
  PumpUntilIdle(&dialog);
  log.clear();

  // Three moves at different points inside the control; only the first may count as entering.
  for (int i = 0; i < 3; ++i) PostMouse(WM_MOUSEMOVE, POINT{a.left + 5 + i, a.top + 5});
  PumpUntilIdle(&dialog);
  EXPECT_EQ(Count(log, "a:Enter"), 1u);
  EXPECT_EQ(Count(log, "a:Leave"), 0u);
  EXPECT_TRUE(s.a->IsHovered());

  PostMouse(WM_MOUSEMOVE, POINT{a.left + 5, a.bottom + 40});  // over the dialog only
  // The leave may take a while to be noticed, so it is polled for: at most 40 rounds of 100 ms, 4
  // seconds in all, which stays below the fixture's watchdog of 6 seconds.
  for (int i = 0; i < 40 && Count(log, "a:Leave") == 0; ++i) PumpUntilIdle(&dialog, 50, 100);
  EXPECT_EQ(Count(log, "a:Enter"), 1u);
  EXPECT_EQ(Count(log, "a:Leave"), 1u);
  EXPECT_FALSE(s.a->IsHovered());

  // While a window holds the capture, nothing of the kind happens.
  SetCapture(ToHwnd(dialog.GetWindow()));
  SetCursorPos(a.left + 5, a.top + 5);
  // Posted straight to the control, since real mouse input would go to the window that holds the
  // capture. The count of enters must stay at the 1 from before.
  PostMessageA(ToHwnd(s.a->GetWindow()), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  PumpUntilIdle(&dialog);
  ReleaseCapture();
  EXPECT_EQ(Count(log, "a:Enter"), 1u);
  // The cursor is shared by the whole screen, so it is moved off the dialog again.
  SetCursorPos(700, 700);
  dialog.Close(2);
}

TEST_F(Win32Ui, ToolTipTextComesOnlyInsideTheControl) {
  CProbeDialog dialog;
  CSampleTree s;
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  ShowAt(dialog, 200, 200, 400, 300);
  const RECT a = ScreenRectOf(s.a->GetWindow());
  char untouched[] = "untouched";
  // Plays the part of the tool tip asking the dialog for its text. The flag says that idFrom is a
  // window handle, and the preset text shows whether the handler wrote an answer. SendMessageA
  // returns only after the handler has run, so the answer can be read at once.
  auto ask = [&](NativeWindow tool) {
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = ToHwnd(dialog.GetSecondWindow());
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
    info.hdr.code = TTN_GETDISPINFOA;
    info.uFlags = TTF_IDISHWND;
    info.lpszText = untouched;
    SendMessageA(ToHwnd(dialog.GetWindow()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return std::string(info.lpszText);
  };
  SetCursorPos(a.left + 3, a.top + 3);
  EXPECT_EQ(ask(s.a->GetWindow()), "tip of a");
  // The same tool is asked for again with the cursor 20 pixels past its right edge: the answer
  // depends on where the pointer is, not only on which tool asks.
  SetCursorPos(a.right + 20, a.top + 3);
  EXPECT_EQ(ask(s.a->GetWindow()), "untouched");
  SetCursorPos(CentreOf(s.b->GetWindow()).x, CentreOf(s.b->GetWindow()).y);
  EXPECT_EQ(ask(s.b->GetWindow()), "untouched");  // no text of its own
  SetCursorPos(700, 700);
  dialog.Close(2);
}

TEST_F(Win32Ui, ControlsPaintThroughThePainterAndRenderIntoMemory) {
  CProbeDialog dialog;
  CSampleTree s;
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  ShowAt(dialog, 200, 200, 400, 300);
  // Paints whatever is still invalid now, without waiting for the queue to run empty.
  UpdateWindow(ToHwnd(dialog.GetWindow()));
  PumpUntilIdle(&dialog);
  // Only a lower bound, because the number of repaints depends on how the system shows the window.
  EXPECT_GT(s.a->draws, 0);

  int32_t width = 0, height = 0;
  const std::vector<uint32_t> pixels = RenderControl(*s.a, width, height);
  ASSERT_EQ(width, 50);
  ASSERT_EQ(height, 20);
  // The face 0x00336699 (red 0x99, green 0x66, blue 0x33) as the bitmap stores it.
  EXPECT_EQ(pixels[static_cast<size_t>(10 * width + 25)] & 0xFFFFFFu, 0x996633u);
  // The first and last pixels are opposite corners, indices 0 and 999 of the 50 by 20 bitmap, so
  // together with the middle at 525 they show that the fill reaches the edges. The mask drops the
  // top byte, which is no part of the colour.
  EXPECT_EQ(pixels.front() & 0xFFFFFFu, 0x996633u);
  EXPECT_EQ(pixels.back() & 0xFFFFFFu, 0x996633u);
  dialog.Close(2);
}

namespace {

// A labelled swatch for the screenshot: the face through the painter, the label with GDI.
class CSwatch : public CProbeControl {
 public:
  CSwatch(CGenericControl* parent, const char* name, ColorRef face)
      : CProbeControl(parent, name, nullptr, Face(face)) {}
  void Draw(ControlDraw& painter) override {
    CProbeControl::Draw(painter);
    // The label needs the device context, which only the test painter hands out; with another
    // painter the swatch shows just its face.
    auto* test = dynamic_cast<CTestPainter*>(&painter);
    if (test == nullptr) return;
    CRect r;
    GetClientRectAtOrigin(r);
    RECT rect = ToRECT(r);
    SetBkMode(test->GetDC(), TRANSPARENT);
    SetTextColor(test->GetDC(), RGB(255, 255, 255));
    SelectObject(test->GetDC(), GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(test->GetDC(), GetText(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  // Builds the options in a function so that they can be passed to the base class in the
  // initialiser list.
  static CProbeOptions Face(ColorRef face) {
    CProbeOptions o;
    o.face = face;
    return o;
  }
};

}  // namespace

TEST_F(Win32Ui, ATestDialogIsSavedAsAScreenshot) {
  CProbeDialog dialog;
  CSwatch* centred = nullptr;
  dialog.build = [&](CProbeDialog& d) {
    auto* column = d.Add<CGenericContainer>(&d, nullptr);
    column->SetRect(CRect{20, 20, 380, 250});
    const ColorRef faces[] = {RGB(40, 90, 160), RGB(160, 60, 40), RGB(60, 130, 60), RGB(120, 80, 150)};
    const char* names[] = {"near edge, 300 wide", "centred, 200 wide", "far edge, 120 wide",
                           "fill less margin 10"};
    const int32_t aligns[] = {kAlignNear, kAlignCentre, kAlignFar, kAlignFill};
    // The fill swatch gets width 0, as its width is meant to come from the column and not from a
    // number of its own.
    const int32_t widths[] = {300, 200, 120, 0};
    for (int i = 0; i < 4; ++i) {
      auto* swatch = d.Add<CSwatch>(column, names[i], faces[i]);
      swatch->SetHorzAlign(aligns[i]);
      swatch->SetWidth(widths[i]);
      swatch->SetHeight(40);
      swatch->SetMargin(i == 3 ? 10 : 0);
      if (i == 1) centred = swatch;
    }
    column->Layout(column->GetRect(), kLayoutTopDown, 10, nullptr, nullptr, false);
  };
  bool saved = false;
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  POINT probe{};
  // The dialog is on the screen only while DoModal runs, so sizing, capture and closing all happen
  // as steps inside its loop. The results go to the locals above and are checked after it returns.
  CScript script({
      [&] { dialog.SetClientSize(400, 250, true); },
      [&] {
        UpdateWindow(ToHwnd(dialog.GetWindow()));
        // Messages are pumped inside a step here, but the script holds its next step back until
        // this one returns, so the dialog cannot be closed by it before the capture.
        PumpUntilIdle(nullptr, 50, 500);
        const std::string path = ScreenshotFolder() + "/toolkit-test-dialog.png";
        saved = SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), path, &pixels, &width);
        const RECT window = ScreenRectOf(dialog.GetWindow());
        const RECT swatch = ScreenRectOf(centred->GetWindow());
        // Relative to the window's outer corner, where the captured picture begins. Three pixels
        // in from the swatch's corner keeps the probe clear of the label, which is drawn in the
        // middle.
        probe = POINT{swatch.left + 3 - window.left, swatch.top + 3 - window.top};
      },
      [&] { PostMessageA(ToHwnd(dialog.GetWindow()), WM_COMMAND, IDOK, 0); },
  });
  // "Toolkit test" in Chinese: the caption comes out through the ANSI code page.
  EXPECT_TRUE(dialog.DoModal(nullptr, "Grainmend 工具包测试", false));
  EXPECT_TRUE(saved);
  // Asserted before indexing: a failed capture leaves the width at 0 and the pixel vector empty.
  ASSERT_GT(width, probe.x);
  // Rows follow one another, so the index is y times the width plus x. The face RGB(160, 60, 40)
  // is 0xA0, 0x3C, 0x28, with red in the high byte.
  EXPECT_EQ(pixels[static_cast<size_t>(probe.y) * static_cast<size_t>(width) + static_cast<size_t>(probe.x)] & 0xFFFFFFu,
            0xA03C28u);  // the centred swatch's face, captured from the screen
}
