// The modal loop over the headless backend: how each way of ending a dialog comes out,
// the owner's state afterwards, nested dialogs, and where pointer, wheel and key
// messages go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "toolkit/HeadlessBackend.h"
#include "toolkit/ToolkitProbes.h"

namespace {

// Drives real modal loops from a script instead of a user. A test queues steps in backend.script,
// then DoModal pulls them one by one; a step either carries a message, with or without a cursor
// move, or runs an action inside the loop. Probe dialogs and controls write what they receive to a
// log, and backend.dispatched holds the messages passed on to the dialog manager. When the script
// runs out, the open dialog is cancelled, which is why several expected logs end in
// OnDialogCancel. Checks on state during the loop must sit in an action, since code after DoModal
// sees only the aftermath.
class ModalLoop : public ::testing::Test, public CHeadlessTest {
 protected:
  // A null window leaves the target to the loop; the popup test passes a window to address a
  // dialog other than the modal one.
  CScriptedMessage Key(EUiMessage kind, int32_t key, NativeWindow window = nullptr) {
    CScriptedMessage m;
    m.message.kind = kind;
    m.message.key = key;
    m.message.window = window;
    return m;
  }
  // The point is in screen coordinates, and the cursor is moved along with the message, so hit
  // testing sees the new position.
  CScriptedMessage Pointer(EUiMessage kind, CPoint at, int32_t delta = 0) {
    CScriptedMessage m;
    m.message.kind = kind;
    m.message.wheelDelta = delta;
    m.moveCursor = true;
    m.cursor = at;
    return m;
  }
  // The action runs when the loop reaches it, so anything it captures by reference must outlive
  // the DoModal call.
  CScriptedMessage Do(std::function<void()> action) {
    CScriptedMessage m;
    m.action = std::move(action);
    return m;
  }
  bool Logged(const CCallLog& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
};

struct COutcomeCase {
  const char* name;
  // Takes the dialog because the steps must act on it, yet the steps are built before DoModal and
  // run only inside it.
  std::function<std::vector<CScriptedMessage>(CProbeDialog&)> script;
  int32_t result;
  const char* hook;
};

}  // namespace

TEST_F(ModalLoop, EveryWayOfEndingGivesItsResultAndReturnsTheOwner) {
  // The close box runs the same hook as Cancel but leaves 0 instead of 2, so the result still
  // tells them apart. Escape and a quit request count as a plain Cancel.
  const COutcomeCase cases[] = {
      {"OK command", [](CProbeDialog& d) {
         return std::vector<CScriptedMessage>{ScriptAction([&d] { d.HandleCommandId(1); })};
       }, 1, "OnDialogOK"},
      {"Cancel command", [](CProbeDialog& d) {
         return std::vector<CScriptedMessage>{ScriptAction([&d] { d.HandleCommandId(2); })};
       }, 2, "OnDialogCancel"},
      {"close box", [](CProbeDialog& d) {
         return std::vector<CScriptedMessage>{ScriptAction([&d] { d.HandleCloseBox(); })};
       }, 0, "OnDialogCancel"},
      {"Escape", [](CProbeDialog&) {
         CScriptedMessage m;
         m.message = CUiMessage{EUiMessage::kKeyDown, nullptr, kKeyEscape, 0};
         return std::vector<CScriptedMessage>{m};
       }, 2, "OnDialogCancel"},
      {"quit request", [](CProbeDialog&) {
         return std::vector<CScriptedMessage>{ScriptQuit()};
       }, 2, "OnDialogCancel"},
      {"Close(1) from a button", [](CProbeDialog& d) {
         return std::vector<CScriptedMessage>{ScriptAction([&d] { d.Close(1); })};
       }, 1, "OnDialogOK"},
  };
  for (const COutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProbeDialog owner;
    ASSERT_TRUE(owner.CreateModeless(nullptr, nullptr, false));
    // The owner is made active first so that the check after DoModal can show activation coming
    // back to it.
    backend.active = owner.GetWindow();
    CCallLog log;
    CProbeDialog dialog(&log);
    bool ownerDisabledInside = false;
    bool ownerEnabledAtClose = false;
    // Queued ahead of the closing step, so it looks at the owner while the dialog is still
    // running.
    backend.script.push_back(Do([&] {
      ownerDisabledInside = !backend.Find(owner.GetWindow())->enabled;
    }));
    for (CScriptedMessage& m : c.script(dialog)) backend.script.push_back(std::move(m));
    // Samples the owner at the moment the dialog's window is about to go. If the owner were still
    // disabled then, the window system could not activate it and might bring another application
    // forward.
    backend.beforeDialogClose = [&](NativeWindow w) {
      if (w == dialog.GetWindow()) ownerEnabledAtClose = backend.Find(owner.GetWindow())->enabled;
    };
    const bool ok = dialog.DoModal(&owner, "t", false);
    // The callback refers to locals of this pass, so it must not be left in place for a later
    // window to trigger.
    backend.beforeDialogClose = nullptr;
    // DoModal answers true for result 1 alone; both 0 and 2 come back as false.
    EXPECT_EQ(ok, c.result == 1);
    EXPECT_EQ(dialog.GetResult(), c.result);
    EXPECT_TRUE(Logged(log, c.hook));
    EXPECT_EQ(dialog.GetWindow(), nullptr);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(ownerEnabledAtClose);  // before our window went, not after
    EXPECT_TRUE(backend.Find(owner.GetWindow())->enabled);
    EXPECT_EQ(backend.active, owner.GetWindow());
    backend.script.clear();
  }
}

// A refused OK still counts as a handled command, hence the true from HandleCommandId(1). Escape
// and the close box are refused as well, and the window is sampled after all three. Only once
// allowCancel is set does command 2 end the loop, with result 2.
TEST_F(ModalLoop, RefusalsKeepTheDialogOpen) {
  CCallLog log;
  CProbeDialog dialog(&log);
  dialog.allowOK = false;
  dialog.allowCancel = false;
  NativeWindow stillThere = nullptr;
  backend.script.push_back(Do([&] { EXPECT_TRUE(dialog.HandleCommandId(1)); }));
  backend.script.push_back(Key(EUiMessage::kKeyDown, kKeyEscape));
  backend.script.push_back(Do([&] { dialog.HandleCloseBox(); }));
  backend.script.push_back(Do([&] { stillThere = dialog.GetWindow(); }));
  backend.script.push_back(Do([&] { dialog.allowCancel = true; dialog.HandleCommandId(2); }));
  EXPECT_FALSE(dialog.DoModal(nullptr, "t", false));
  EXPECT_NE(stillThere, nullptr);
  EXPECT_EQ(dialog.GetResult(), 2);
}

// Ids 3 to 7 answer false and the neighbours 0 and 8 answer true, which fixes both ends of the
// range. Ids 1 and 2 are left out because they would close the dialog, and none of those tried
// here may do so.
TEST_F(ModalLoop, CommandIdsAnswerAsTheDialogProcedureMust) {
  CProbeDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  for (int32_t id : {3, 4, 5, 6, 7}) EXPECT_FALSE(dialog.HandleCommandId(id)) << id;
  for (int32_t id : {0, 8, 1000}) EXPECT_TRUE(dialog.HandleCommandId(id)) << id;
  EXPECT_NE(dialog.GetWindow(), nullptr);
}

// The log stays empty, so not even OnCreated runs, and a hook may rely on the window being there.
TEST_F(ModalLoop, AWindowThatCannotBeMadeRunsNoHook) {
  backend.failDialogCreation = true;
  CCallLog log;
  CProbeDialog dialog(&log);
  EXPECT_FALSE(dialog.DoModal(nullptr, "t", false));
  EXPECT_TRUE(log.empty());
}

// With isMain set and no owner given, the host window takes the owner's part: disabled while the
// dialog runs, enabled before its window closes, and active again afterwards.
TEST_F(ModalLoop, TheMainDialogDisablesTheHostWindowUntilItCloses) {
  backend.hostWindow = backend.MakeTopLevel(CRect{0, 0, 800, 600});
  backend.active = backend.hostWindow;
  CProbeDialog main;
  main.isMain = true;
  bool hostDisabledInside = false;
  bool hostEnabledAtClose = false;
  backend.script.push_back(Do([&] { hostDisabledInside = !backend.Find(backend.hostWindow)->enabled; }));
  backend.script.push_back(Do([&] { main.HandleCommandId(1); }));
  backend.beforeDialogClose = [&](NativeWindow) {
    hostEnabledAtClose = backend.Find(backend.hostWindow)->enabled;
  };
  EXPECT_TRUE(main.DoModal(nullptr, "Grainmend", true));
  EXPECT_TRUE(hostDisabledInside);
  EXPECT_TRUE(hostEnabledAtClose);
  EXPECT_EQ(backend.active, backend.hostWindow);
}

// Both loops draw from the one script, so the order of the steps decides which loop runs them.
TEST_F(ModalLoop, ANestedDialogRunsItsOwnLoopAndHandsTheOuterOneBack) {
  CCallLog log;
  CProbeDialog outer(&log);
  CProbeDialog inner(&log);
  bool outerDisabled = false;
  bool innerOk = false;
  backend.script.push_back(Do([&] {
    // Steps for the inner loop go to the front, or it would take the outer dialog's next step. The
    // one pushed last runs first: the disabled check, then the OK.
    backend.script.push_front(Do([&] { inner.HandleCommandId(1); }));
    backend.script.push_front(Do([&] { outerDisabled = !backend.Find(outer.GetWindow())->enabled; }));
    // This blocks inside the outer loop's step until the inner dialog ends, so the next queued
    // step finds the outer dialog enabled and active again.
    innerOk = inner.DoModal(&outer, "inner", false);
  }));
  backend.script.push_back(Do([&] {
    EXPECT_TRUE(backend.Find(outer.GetWindow())->enabled);
    EXPECT_EQ(backend.active, outer.GetWindow());
    outer.HandleCommandId(2);
  }));
  EXPECT_FALSE(outer.DoModal(nullptr, "outer", false));
  EXPECT_TRUE(innerOk);
  EXPECT_TRUE(outerDisabled);
  EXPECT_EQ(inner.GetResult(), 1);
  EXPECT_EQ(outer.GetResult(), 2);
}

// The control covers (110, 110)-(160, 130) on the screen. A press inside it captures the pointer,
// so the move to (400, 400) arrives as a drag and the release still reaches it. After the release,
// the same move hits nothing and leaves no log entry.
TEST_F(ModalLoop, PointerMessagesGoToTheControlUnderTheCursorAndStayWithThePressedOne) {
  CCallLog log;
  CProbeDialog dialog(&log);
  CProbeControl* a = nullptr;
  dialog.build = [&](CProbeDialog& d) {
    a = d.Add<CProbeControl>(&d, "a", &log);
    a->SetRect(CRect{10, 10, 60, 30});
  };
  // The dialog's client area starts at (100, 100) on the screen.
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {120, 115}));
  backend.script.push_back(Pointer(EUiMessage::kLeftButtonDown, {125, 115}));
  backend.script.push_back(Do([&] {
    EXPECT_EQ(dialog.GetActiveChild(), a);
    EXPECT_EQ(backend.capture, dialog.GetWindow());
  }));
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {400, 400}));  // dragged outside
  backend.script.push_back(Pointer(EUiMessage::kLeftButtonUp, {400, 400}));
  backend.script.push_back(Do([&] {
    EXPECT_EQ(dialog.GetActiveChild(), nullptr);
    EXPECT_EQ(backend.capture, nullptr);
  }));
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {400, 400}));  // nothing hit
  backend.script.push_back(Pointer(EUiMessage::kLeftButtonDoubleClick, {110, 110}));
  backend.script.push_back(Pointer(EUiMessage::kRightButtonDown, {111, 111}));
  backend.script.push_back(Pointer(EUiMessage::kRightButtonUp, {111, 111}));
  dialog.DoModal(nullptr, "t", false);
  EXPECT_EQ(log, (CCallLog{"OnCreated", "a:MouseMove", "a:LeftDown", "a:MouseDrag", "a:LeftUp",
                           "a:DoubleClick", "a:RightDown", "a:RightUp", "OnDialogCancel"}));
  // The last message was at (111, 111): less the dialog's 100 and the control's 10, that leaves 1
  // on each axis.
  EXPECT_EQ(a->lastPoint, (CPoint{1, 1}));  // in the control's own client coordinates
  // Messages no control took go on to the dialog manager; those a control took do too
  // (the native button acts on them), without translation.
  EXPECT_EQ(backend.dispatched.size(), 8u);
}

// A control under the cursor takes the wheel unless it is bound, so scrolling past does not change
// its value. Otherwise the wheel goes to the focused control, but only if that one is bound;
// failing that, no control gets it.
TEST_F(ModalLoop, TheWheelGoesToTheHitControlUnlessItIsValueBound) {
  struct CWheelCase {
    const char* name;
    bool hitSomething;
    bool hitBound;
    bool focusedBound;
    const char* receiver;  // "hit", "focused" or ""
  };
  const CWheelCase cases[] = {
      {"plain hit control", true, false, true, "hit"},
      {"bound hit control, bound focus", true, true, true, "focused"},
      {"bound hit control, plain focus", true, true, false, ""},
      {"nothing hit, bound focus", false, false, true, "focused"},
      {"nothing hit, plain focus", false, false, false, ""},
  };
  for (const CWheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    CCallLog log;
    CProbeDialog dialog(&log);
    CProbeOptions hitOptions;
    hitOptions.bound = c.hitBound;
    CProbeOptions focusOptions;
    focusOptions.bound = c.focusedBound;
    focusOptions.focusable = true;
    CProbeControl *hit = nullptr, *focused = nullptr;
    dialog.build = [&](CProbeDialog& d) {
      hit = d.Add<CProbeControl>(&d, "hit", &log, hitOptions);
      hit->SetRect(CRect{0, 0, 50, 50});
      focused = d.Add<CProbeControl>(&d, "focused", &log, focusOptions);
      focused->SetRect(CRect{200, 200, 250, 250});
    };
    backend.script.push_back(Do([&] { backend.focus = focused->GetWindow(); }));
    // (110, 110) is (10, 10) in the client area, inside the hit control. (500, 120) is (400, 20),
    // outside both, so the focused control can only be reached through the focus.
    backend.script.push_back(
        Pointer(EUiMessage::kMouseWheel, c.hitSomething ? CPoint{110, 110} : CPoint{500, 120}, -120));
    dialog.DoModal(nullptr, "t", false);
    const bool hitGot = std::count(log.begin(), log.end(), "hit:Wheel-120") == 1;
    const bool focusedGot = std::count(log.begin(), log.end(), "focused:Wheel-120") == 1;
    EXPECT_EQ(hitGot, std::string(c.receiver) == "hit");
    EXPECT_EQ(focusedGot, std::string(c.receiver) == "focused");
  }
}

// A key down is offered to the focused control, then the dialog, then the shortcuts, and stops at
// the first taker. A key up goes to the control alone. What nobody takes is dispatched.
TEST_F(ModalLoop, KeysGoToTheFocusedControlThenTheDialogThenTheShortcuts) {
  CCallLog log;
  CProbeDialog dialog(&log);
  dialog.shortcutsTaken = {'Z'};
  CProbeOptions options;
  options.focusable = true;
  options.keysTaken = {'A'};
  CProbeControl *f = nullptr, *g = nullptr;
  dialog.build = [&](CProbeDialog& d) {
    f = d.Add<CProbeControl>(&d, "f", &log, options);
    g = d.Add<CProbeControl>(&d, "g", &log, options);
  };
  // Drops what was logged while the dialog was being made, so the expected list starts with the
  // first key.
  backend.script.push_back(Do([&] { log.clear(); }));
  backend.script.push_back(Key(EUiMessage::kKeyDown, 'A'));  // taken by the control
  // While Control is held the shortcut entries carry a C, as in ShortcutC90; after it is released,
  // Return logs plain Shortcut13.
  backend.script.push_back(Do([&] { backend.keysDown = {kKeyControl}; }));
  backend.script.push_back(Key(EUiMessage::kKeyDown, 'Z'));  // a shortcut: swallowed
  backend.script.push_back(Key(EUiMessage::kKeyDown, 'Q'));  // nobody: passed on
  backend.script.push_back(Key(EUiMessage::kKeyUp, 'Q'));
  backend.script.push_back(Key(EUiMessage::kSysKeyDown, kKeyAlt));
  backend.script.push_back(Do([&] { backend.keysDown.clear(); }));
  // Tab moves the focus from f to g and is used up: it appears neither in the log nor among the
  // dispatched messages.
  backend.script.push_back(Key(EUiMessage::kKeyDown, kKeyTab));
  backend.script.push_back(Do([&] { EXPECT_TRUE(g->HasFocus()); }));
  backend.script.push_back(Key(EUiMessage::kKeyDown, kKeyReturn));  // to the dialog manager
  dialog.DoModal(nullptr, "t", false);
  EXPECT_EQ(log, (CCallLog{"f:KeyDown65", "f:KeyDown90", "Dialog:KeyDown90", "ShortcutC90",
                           "f:KeyDown81", "Dialog:KeyDown81", "ShortcutC81", "f:KeyUp81",
                           "AltDown", "f:KeyDown18", "Dialog:KeyDown18", "ShortcutC18",
                           "g:KeyDown13", "Dialog:KeyDown13", "Shortcut13", "OnDialogCancel"}));
  // The four are Q down, Q up, Alt and Return; A, Z and Tab were consumed.
  ASSERT_EQ(backend.dispatched.size(), 4u);
  EXPECT_EQ(backend.dispatched[0].key, 'Q');
  EXPECT_EQ(backend.dispatched[3].key, kKeyReturn);
}

// The popup is opened from a step of the modal dialog, so one loop serves both windows and has to
// choose by the message's window.
TEST_F(ModalLoop, APopupSwallowsEnterAndEscapeUnlessAnEditBoxWantsEnter) {
  CCallLog log;
  CProbeDialog dialog(&log);
  CProbeDialog popup(&log);
  CProbeOptions editOptions;
  editOptions.edit = true;
  CProbeControl* edit = nullptr;
  NativeWindow popupWindow = nullptr;
  popup.build = [&](CProbeDialog& d) { edit = d.Add<CProbeControl>(&d, "edit", &log, editOptions); };
  backend.script.push_back(Do([&] {
    // A failed ASSERT inside a lambda leaves only the lambda; the script would go on.
    ASSERT_TRUE(popup.CreateModeless(&dialog, nullptr, false));
    popupWindow = popup.GetWindow();
    log.clear();
  }));
  // The popup has no window while the script is being written, so each step builds its message
  // when reached and puts it next in line. kind and key are copied because this call's parameters
  // are gone by then.
  auto toPopup = [&](EUiMessage kind, int32_t key) {
    backend.script.push_back(Do([&, kind, key] {
      CScriptedMessage m = Key(kind, key, popup.GetWindow());
      backend.script.push_front(m);
    }));
  };
  toPopup(EUiMessage::kKeyDown, kKeyReturn);
  toPopup(EUiMessage::kKeyDown, kKeyEscape);
  backend.script.push_back(Do([&] {
    EXPECT_TRUE(backend.dispatched.empty());
    EXPECT_NE(popup.GetWindow(), nullptr);  // Escape does not cancel a popup
    // From here Enter belongs to the edit box, so the next one is dispatched while the first was
    // swallowed.
    backend.focus = edit->GetWindow();
  }));
  toPopup(EUiMessage::kKeyDown, kKeyReturn);
  backend.script.push_back(Do([&] { dialog.HandleCommandId(1); }));
  dialog.DoModal(nullptr, "t", false);
  ASSERT_EQ(backend.dispatched.size(), 1u);
  EXPECT_EQ(backend.dispatched[0].window, popupWindow);
  // The popup's own handler was asked each time; the modal dialog was not.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Dialog:KeyDown13"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Dialog:KeyDown27"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnCancel"), 0);
}

// The grip covers 683 to 700 on x and 483 to 500 on y, ends included. One pixel outside on either
// axis misses it, and a zoomed window has no grip at all.
TEST_F(ModalLoop, TheGripResizesFromTheLastEighteenPixels) {
  CProbeDialog dialog;
  // The window stands at (100, 100)-(700, 500).
  struct CGripCase {
    CPoint at;
    bool zoomed;
    bool grips;
  };
  const CGripCase cases[] = {
      {{683, 483}, false, true}, {{700, 500}, false, true},  {{682, 490}, false, false},
      {{690, 482}, false, false}, {{701, 500}, false, false}, {{690, 490}, true, false},
  };
  for (const CGripCase& c : cases) {
    backend.script.push_back(Do([&backend = backend, c] { backend.zoomed = c.zoomed; }));
    backend.script.push_back(Pointer(EUiMessage::kLeftButtonDown, c.at));
    backend.script.push_back(Do([&, c] {
      EXPECT_EQ(backend.capture == dialog.GetWindow(), c.grips) << c.at.x << "," << c.at.y;
      // Clears the capture so that the next case starts from nothing and cannot pass on a
      // leftover.
      backend.capture = nullptr;
    }));
    backend.script.push_back(Pointer(EUiMessage::kLeftButtonUp, c.at));
  }
  backend.script.push_back(Do([&] { backend.zoomed = false; }));
  // A drag: the window follows the cursor; where the window refuses to shrink, the
  // remembered point moves so the grip stays under the cursor.
  backend.script.push_back(Pointer(EUiMessage::kLeftButtonDown, {690, 490}));
  // The cursor moved by (50, 30), so the far corner goes from (700, 500) to (750, 530), keeping 10
  // pixels between cursor and edge.
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {740, 520}));
  backend.script.push_back(Do([&] {
    EXPECT_EQ(backend.Find(dialog.GetWindow())->rect, (CRect{100, 100, 750, 530}));
    backend.minTrackWidth = 700;
  }));
  // The cursor asks for a right edge of 610, but the minimum width of 700 holds it at 800. The
  // next move, to 610, must change nothing; counting from the last cursor position would widen the
  // window to 810.
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {600, 520}));
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {610, 520}));
  backend.script.push_back(Do([&] {
    EXPECT_EQ(backend.Find(dialog.GetWindow())->rect, (CRect{100, 100, 800, 530}));
  }));
  // The cursor has caught up with the grip: 800 plus the original 10 gives the right edge 810.
  backend.script.push_back(Pointer(EUiMessage::kMouseMove, {800, 520}));
  backend.script.push_back(Do([&] {
    EXPECT_EQ(backend.Find(dialog.GetWindow())->rect, (CRect{100, 100, 810, 530}));
    EXPECT_EQ(backend.lastSystemCursor, ESystemCursor::kSizeNorthWestSouthEast);
  }));
  backend.script.push_back(Pointer(EUiMessage::kLeftButtonUp, {800, 520}));
  backend.script.push_back(Do([&] { EXPECT_EQ(backend.capture, nullptr); }));
  dialog.DoModal(nullptr, "t", true);
  // Grip messages are consumed: none reached the dialog manager but the other presses.
  EXPECT_EQ(backend.dispatched.size(), 8u);
}

// The focused window and the dialog are the same object here, so going through both stages of key
// routing would ask it twice.
TEST_F(ModalLoop, ADialogThatHoldsTheFocusItselfIsAskedOnce) {
  CCallLog log;
  CProbeDialog dialog(&log);  // nothing focusable: the dialog takes the focus
  backend.script.push_back(Key(EUiMessage::kKeyDown, 'Q'));
  dialog.DoModal(nullptr, "t", false);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Dialog:KeyDown81"), 1);
}
