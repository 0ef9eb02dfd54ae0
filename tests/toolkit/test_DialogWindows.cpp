// Dialogs over the headless backend: realisation (native ids, parents, positions, the
// collection), tool-tip lookup, enabling across activations, focus order, sizes and
// places, and the help file lookup.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/PluginGlobals.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/ToolkitProbes.h"

namespace {

class DialogWindows : public ::testing::Test, public CHeadlessTest {};

}  // namespace

TEST_F(DialogWindows, RealisationGivesIdsParentsAndPlaces) {
  CProbeDialog dialog;
  CSampleTree s;
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));

  EXPECT_EQ(s.a->GetNativeId(), 1000);
  EXPECT_EQ(s.group->GetNativeId(), 1001);
  EXPECT_EQ(s.b->GetNativeId(), 1002);
  EXPECT_EQ(s.plain->GetNativeId(), 0);  // no window of its own
  EXPECT_EQ(s.c->GetNativeId(), 1003);

  CFakeWindow* wa = backend.Find(s.a->GetWindow());
  CFakeWindow* wb = backend.Find(s.b->GetWindow());
  CFakeWindow* wc = backend.Find(s.c->GetWindow());
  ASSERT_TRUE(wa && wb && wc);
  EXPECT_EQ(wa->parent, dialog.GetWindow());
  EXPECT_EQ(wa->className, "BUTTON");
  EXPECT_EQ(wb->parent, s.group->GetWindow());      // the nearest windowed ancestor
  EXPECT_EQ(wb->rect, (CRect{10, 20, 50, 40}));      // relative to it
  EXPECT_EQ(wc->parent, dialog.GetWindow());         // past the windowless container
  EXPECT_EQ(wc->rect, (CRect{5, 50, 25, 70}));       // in dialog coordinates
  EXPECT_FALSE(backend.Find(s.hidden->GetWindow())->visible);
  EXPECT_FALSE(backend.Find(s.disabled->GetWindow())->enabled);
  EXPECT_EQ(backend.Find(s.a->GetWindow())->control, s.a);

  // The window's own text, whole or cut to a buffer.
  backend.Find(s.a->GetWindow())->text = "typed";
  EXPECT_EQ(s.a->ReadWindowText(), "typed");
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(s.a->ReadWindowText(small, sizeof small), 3);
  EXPECT_STREQ(small, "typ");
  EXPECT_EQ(s.plain->ReadWindowText(), "");

  // Moving follows the same rule.
  s.b->SetRect(CRect{120, 130, 160, 150});
  EXPECT_EQ(wb->rect, (CRect{20, 30, 60, 50}));
  s.group->SetExcluded(true);
  s.b->SetRect(CRect{0, 0, 1, 1});
  EXPECT_EQ(wb->rect, (CRect{20, 30, 60, 50}));  // excluded: stored, not moved
  EXPECT_EQ(*s.b->GetRect(), (CRect{0, 0, 1, 1}));

  // A container stands after its children; the dialog comes last.
  const auto& controls = dialog.GetControls();
  auto at = [&](CGenericControl* c) { return std::find(controls.begin(), controls.end(), c) - controls.begin(); };
  EXPECT_LT(at(s.b), at(s.group));
  EXPECT_LT(at(s.c), at(s.plain));
  EXPECT_EQ(controls.back(), &dialog);

  // Only a control with a tool-tip text has a tool.
  CFakeWindow* tips = backend.Find(dialog.GetSecondWindow());
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->tools, std::vector<NativeWindow>{s.a->GetWindow()});
}

TEST_F(DialogWindows, ToolTipTextOnlyInsideTheControl) {
  CProbeDialog dialog;
  CSampleTree s;
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  CRect screen;
  backend.GetNativeWindowRect(s.a->GetWindow(), screen);
  backend.cursor = CPoint{screen.right, screen.bottom};  // the edge counts
  EXPECT_STREQ(dialog.ToolTipTextFor(s.a->GetWindow()), "tip of a");
  backend.cursor = CPoint{screen.right + 1, screen.bottom};
  EXPECT_EQ(dialog.ToolTipTextFor(s.a->GetWindow()), nullptr);
  backend.cursor = CPoint{screen.left, screen.top};
  EXPECT_EQ(dialog.ToolTipTextFor(s.b->GetWindow()), nullptr);  // no text
  EXPECT_EQ(dialog.ToolTipTextFor(nullptr), nullptr);
  EXPECT_TRUE(dialog.OwnsItemWindow(s.a->GetWindow()));
  EXPECT_FALSE(dialog.OwnsItemWindow(s.hidden->GetWindow()));
}

TEST_F(DialogWindows, ADestroyedControlLeavesTheCollection) {
  CProbeDialog dialog;
  CSampleTree s;
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  NativeWindow window = s.a->GetWindow();
  ASSERT_TRUE(dialog.DeleteChild(0));
  const auto& controls = dialog.GetControls();
  EXPECT_EQ(std::count(controls.begin(), controls.end(), static_cast<CGenericControl*>(s.a)), 0);
  EXPECT_EQ(backend.Find(window), nullptr);
  backend.cursor = CPoint{120, 120};
  EXPECT_EQ(dialog.GetControlAt(backend.cursor), nullptr);
}

TEST_F(DialogWindows, ActivationKeepsWhatTheLogicDisabled) {
  CProbeDialog dialog;
  CSampleTree s;
  s.BuildWhenRealised(dialog, nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  s.a->Enable(false);
  dialog.HandleActivate(true);
  EXPECT_FALSE(s.a->IsEnabled());
  EXPECT_FALSE(backend.Find(s.a->GetWindow())->enabled);
  EXPECT_FALSE(s.disabled->IsEnabled());
  s.a->Enable(true);
  s.group->Enable(false);  // the logic disables the group and with it its child
  dialog.HandleActivate(true);
  EXPECT_FALSE(s.b->IsEnabled());
  s.group->Enable(true);
  EXPECT_TRUE(s.b->IsEnabled());
  EXPECT_TRUE(backend.Find(s.b->GetWindow())->enabled);
}

TEST_F(DialogWindows, TabWalksFocusableShownEnabledControlsAndWraps) {
  CProbeDialog dialog;
  CProbeOptions focusable;
  focusable.focusable = true;
  CProbeControl *f1, *plain, *hiddenOne, *disabledOne, *f4;
  dialog.build = [&](CProbeDialog& d) {
    f1 = d.Add<CProbeControl>(&d, "f1", nullptr, focusable);
    plain = d.Add<CProbeControl>(&d, "n", nullptr);
    hiddenOne = d.Add<CProbeControl>(&d, "f2", nullptr, focusable);
    hiddenOne->Show(false);
    disabledOne = d.Add<CProbeControl>(&d, "f3", nullptr, focusable);
    disabledOne->Enable(false);
    f4 = d.Add<CProbeControl>(&d, "f4", nullptr, focusable);
  };
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  backend.active = dialog.GetWindow();
  backend.focus = nullptr;
  dialog.FocusNext(false);
  EXPECT_TRUE(f1->HasFocus());
  dialog.FocusNext(false);
  EXPECT_TRUE(f4->HasFocus());
  dialog.FocusNext(false);
  EXPECT_TRUE(f1->HasFocus());
  dialog.FocusNext(true);
  EXPECT_TRUE(f4->HasFocus());
  backend.focus = plain->GetWindow();  // a control Tab does not reach
  dialog.FocusNext(false);
  EXPECT_TRUE(f4->HasFocus());
  f1->Enable(false);
  dialog.FocusNext(false);  // the only one left: the focus stays
  EXPECT_TRUE(f4->HasFocus());
  backend.active = nullptr;  // another window is active: nothing moves
  f1->Enable(true);
  dialog.FocusNext(false);
  EXPECT_TRUE(f4->HasFocus());
}

// A modal dialog that is not resizable starts with its first focusable control
// focused, or itself when it has none; a resizable dialog (the main window) leaves the
// focus to its own logic, so the toolkit moves it nowhere when the window is made.
TEST_F(DialogWindows, AModalDialogStartsWithTheFirstFocusableControlFocused) {
  enum class EExpected { kControl, kDialog, kNothing };
  struct Row {
    const char* what;
    bool withControl;
    bool resizable;
    EExpected focus;
  } rows[] = {
      {"the first focusable control", true, false, EExpected::kControl},
      {"nothing focusable: the dialog itself", false, false, EExpected::kDialog},
      {"resizable: no initial focus", true, true, EExpected::kNothing},
  };
  CProbeOptions focusable;
  focusable.focusable = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CProbeDialog dialog;
    CProbeControl* control = nullptr;
    dialog.build = [&](CProbeDialog& d) {
      d.Add<CProbeControl>(&d, "n", nullptr);
      if (row.withControl) control = d.Add<CProbeControl>(&d, "f", nullptr, focusable);
    };
    backend.focus = nullptr;
    NativeWindow focusAtStart = nullptr;
    NativeWindow expected = nullptr;
    backend.script.push_back(ScriptAction([&] {
      focusAtStart = backend.focus;
      if (row.focus == EExpected::kControl) expected = control->GetWindow();
      if (row.focus == EExpected::kDialog) expected = dialog.GetWindow();
    }));
    dialog.DoModal(nullptr, "t", row.resizable);
    if (row.focus != EExpected::kNothing) {
      EXPECT_NE(expected, nullptr);
    }
    EXPECT_EQ(focusAtStart, expected);
  }
}

TEST_F(DialogWindows, SetClientSizeCentresClampsAndRaises) {
  backend.dialogFrame = CRect{3, 20, 3, 3};
  CProbeDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  CFakeWindow* w = backend.Find(dialog.GetWindow());

  dialog.SetClientSize(400, 300, true);
  EXPECT_EQ(w->rect, (CRect{437, 350, 843, 673}));
  CRect client;
  dialog.GetClientRectAtOrigin(client);
  EXPECT_EQ(client, (CRect{0, 0, 400, 300}));

  dialog.SetClientSize(3000, 2000, true);
  EXPECT_EQ(w->rect, (CRect{0, 0, 1280, 1024}));

  dialog.SetSizeLimits(500, 400, 0, 0);
  dialog.SetClientSize(100, 100, true);
  EXPECT_EQ(w->rect.Width(), 506);
  EXPECT_EQ(w->rect.Height(), 423);

  dialog.SetClientSize(50, 60, false);  // a window size, in place
  EXPECT_EQ(w->rect.Width(), 50);
  EXPECT_EQ(w->rect.Height(), 60);
  EXPECT_EQ(w->rect.left, (1280 - 506) / 2);
}

TEST_F(DialogWindows, DialogsCentreOnTheMonitorOfTheLastDialogOrOfTheMainDialog) {
  const CRect second{1280, 0, 2560, 1000};
  CProbeDialog first;
  ASSERT_TRUE(first.CreateModeless(nullptr, nullptr, false));
  backend.workAreaByWindow[reinterpret_cast<uintptr_t>(first.GetWindow())] = second;
  ASSERT_TRUE(first.OnCancel(false));  // records where it was closed
  CRect last;
  ASSERT_TRUE(CGenericDialog::GetLastDialogWorkArea(last));
  EXPECT_EQ(last, second);

  CProbeDialog next;
  ASSERT_TRUE(next.CreateModeless(nullptr, nullptr, false));
  next.SetClientSize(200, 100, true);
  EXPECT_EQ(backend.Find(next.GetWindow())->rect, (CRect{1820, 450, 2020, 550}));

  // With a main dialog on screen, other dialogs follow its monitor.
  const CRect third{0, 1024, 800, 1624};
  CProbeDialog main;
  main.isMain = true;
  ASSERT_TRUE(main.CreateModeless(nullptr, nullptr, false));
  backend.workAreaByWindow[reinterpret_cast<uintptr_t>(main.GetWindow())] = third;
  next.SetClientSize(200, 100, true);
  EXPECT_EQ(backend.Find(next.GetWindow())->rect, (CRect{300, 1274, 500, 1374}));
  // The main dialog itself uses the last work area.
  main.SetClientSize(200, 100, true);
  EXPECT_EQ(backend.Find(main.GetWindow())->rect, (CRect{1820, 450, 2020, 550}));
}

TEST_F(DialogWindows, HelpIsLookedForBesideTheModuleThenInItsParentFolder) {
  CProbeDialog dialog;
  const std::string saved = gPluginFilePath;
  gPluginFilePath = "C:\\Tools\\Plug-ins\\grainmend.8bf";
  backend.existingFiles = {"C:\\Tools\\Plug-ins\\help.pdf"};
  EXPECT_TRUE(dialog.OpenHelpFile("help.pdf"));
  backend.existingFiles.clear();
  EXPECT_TRUE(dialog.OpenHelpFile("help.pdf"));
  // A double-byte folder name whose second byte is a backslash stays whole.
  gPluginFilePath = "C:\\\xB1\x5C\\grainmend.8bf";
  backend.existingFiles = {"C:\\\xB1\x5C\\help.pdf"};
  EXPECT_TRUE(dialog.OpenHelpFile("help.pdf"));
  EXPECT_EQ(backend.shellOpened,
            (std::vector<std::string>{"C:\\Tools\\Plug-ins\\help.pdf", "C:\\Tools\\help.pdf",
                                      "C:\\\xB1\x5C\\help.pdf"}));
  gPluginFilePath.clear();
  EXPECT_FALSE(dialog.OpenHelpFile("help.pdf"));
  EXPECT_TRUE(dialog.OpenUrl("http://example.invalid/"));
  EXPECT_FALSE(dialog.OpenUrl(""));
  gPluginFilePath = saved;
}
