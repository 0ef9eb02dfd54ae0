// Controls and dialogs for toolkit tests: each records the hooks the routing calls into
// a shared log ("name:Hook"), and its answers (mouse, focus, value binding, keys) are
// switches a test sets.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"

using CCallLog = std::vector<std::string>;

// Lets a test steer and observe how events travel through a dialog. The options decide what a
// control answers when asked, while its event hooks write to a log shared with the dialog, so one
// list shows the order of calls across the whole tree. The dialog fills itself through a build
// callback, and Add creates each child under its parent. The sample tree uses both to set up a
// fixed arrangement with windowed, windowless, hidden and disabled members.
struct CProbeOptions {
  bool windowed = true;
  bool acceptsMouse = true;
  bool focusable = false;
  bool bound = false;
  bool edit = false;  // a native edit box instead of an owner-drawn button
  std::set<int32_t> keysTaken;  // OnKeyDown / OnKeyUp answer true for these
  ColorRef face = 0x00336699;   // what Draw paints
};

class CProbeControl : public CGenericControl {
 public:
  CProbeControl(CGenericControl* parent, const char* name, CCallLog* log,
                CProbeOptions options = {})
      : CGenericControl(parent, name), fName(name), fLog(log), fOptions(std::move(options)) {}
  ~CProbeControl() override {
    // The flag belongs to the test and must outlive the control; it shows when an owner has
    // deleted the control.
    if (destroyed != nullptr) *destroyed = true;
  }

  const CWindowClassDesc* GetWindowClassDesc() const override {
    // No class description means no window of its own, whatever the edit option says.
    if (!fOptions.windowed) return nullptr;
    return fOptions.edit ? EditBoxClass() : OwnerDrawButtonClass();
  }
  bool AcceptsMouse() const override { return fOptions.acceptsMouse; }
  bool IsOwnerDrawn() const override { return !fOptions.edit; }
  bool IsFocusable() const override { return fOptions.focusable; }
  bool IsBoundToValue() const override { return fOptions.bound; }

  // The mouse hooks only record and do not call the base class, so its default handling does not
  // run. The point goes to lastPoint, not into the log text.
  void OnMouseMove(CPoint p) override { Note("MouseMove", p); }
  void OnMouseDrag(CPoint p) override { Note("MouseDrag", p); }
  void OnLeftButtonDown(CPoint p) override { Note("LeftDown", p); }
  void OnLeftButtonUp(CPoint p) override { Note("LeftUp", p); }
  void OnRightButtonDown(CPoint p) override { Note("RightDown", p); }
  void OnRightButtonUp(CPoint p) override { Note("RightUp", p); }
  void OnDoubleClick(CPoint p) override { Note("DoubleClick", p); }
  void OnMouseWheel(CPoint p, int32_t delta) override {
    // The sign is kept, so turning back by 120 on control a logs "a:Wheel-120".
    Note("Wheel" + std::to_string(delta), p);
  }
  void OnMouseEnter() override { Note("Enter"); }
  void OnMouseLeave() override { Note("Leave"); }
  // The key is logged even when the answer is false, so the log shows who was asked and keysTaken
  // decides who consumed it.
  bool OnKeyDown(int32_t key) override {
    Note("KeyDown" + std::to_string(key));
    return fOptions.keysTaken.count(key) != 0;
  }
  bool OnKeyUp(int32_t key) override {
    Note("KeyUp" + std::to_string(key));
    return fOptions.keysTaken.count(key) != 0;
  }
  void OnFocusChanged(bool gained) override { Note(gained ? "FocusIn" : "FocusOut"); }
  // Fills the whole client area with one colour, which makes the control easy to recognise in a
  // recorded drawing; the counter tells how often it was painted.
  void Draw(ControlDraw& painter) override {
    CRect rect;
    GetClientRectAtOrigin(rect);
    painter.FillRect(rect, fOptions.face);
    ++draws;
  }

  // Returns a reference, so a test can change the answers of a control that already exists.
  CProbeOptions& Options() { return fOptions; }
  bool* destroyed = nullptr;
  int32_t draws = 0;
  CPoint lastPoint;

 private:
  void Note(const std::string& what, CPoint p) {
    // Stored even when the control has no log.
    lastPoint = p;
    Note(what);
  }
  void Note(const std::string& what) {
    if (fLog != nullptr) fLog->push_back(fName + ":" + what);
  }
  std::string fName;
  CCallLog* fLog;
  CProbeOptions fOptions;
};

// A container with a window of its own (as a parameter group has).
class CWindowedContainer : public CGenericContainer {
 public:
  using CGenericContainer::CGenericContainer;
  // The class description is what gives this container a window; children added to it then have a
  // windowed parent.
  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawStaticClass(); }
};

class CProbeDialog : public CGenericDialog {
 public:
  explicit CProbeDialog(CCallLog* log = nullptr) : CGenericDialog(nullptr), fLog(log) {}

  // Must be set before the dialog builds its controls; an empty callback leaves the dialog without
  // children, yet still marked as built.
  std::function<void(CProbeDialog&)> build;
  bool isMain = false;
  bool allowOK = true;
  bool allowCancel = true;
  std::set<int32_t> shortcutsTaken;

  void BuildControls() override {
    if (build) build(*this);
    SetBuilt(true);
  }
  bool IsMainDialog() const override { return isMain; }
  bool OnOK() override {
    Note("OnOK");
    // A refusal stops here: with allowOK false the base class is not called, though the attempt is
    // already in the log. OnCancel works the same way.
    return allowOK && CGenericDialog::OnOK();
  }
  bool OnCancel(bool fromCloseBox) override {
    Note(fromCloseBox ? "OnCancel(close box)" : "OnCancel");
    return allowCancel && CGenericDialog::OnCancel(fromCloseBox);
  }
  void OnDialogOK() override { Note("OnDialogOK"); }
  void OnDialogCancel() override { Note("OnDialogCancel"); }
  void OnCreated() override { Note("OnCreated"); }
  // Answers false for every key, so the dialog itself consumes none here. The prefix separates its
  // entries from those of the controls.
  bool OnKeyDown(int32_t key) override {
    Note("Dialog:KeyDown" + std::to_string(key));
    return false;
  }
  bool OnShortcutKey(bool ctrl, bool shift, bool alt, int32_t key) override {
    // Modifiers come in the fixed order C, S, A before the key code: Ctrl+Shift with key 83 logs
    // "ShortcutCS83".
    Note("Shortcut" + std::string(ctrl ? "C" : "") + (shift ? "S" : "") + (alt ? "A" : "") +
         std::to_string(key));
    // Looks at the key alone, so a listed key is taken with whatever modifiers are held.
    return shortcutsTaken.count(key) != 0;
  }
  void OnAltKeyDown() override { Note("AltDown"); }
  // Counts instead of arranging, so a layout pass does not move the controls from the rectangles a
  // test gave them.
  void LayoutControls() override { ++layouts; }
  int32_t layouts = 0;

  template <typename T, typename... Args>
  T* Add(CGenericControl* parent, Args&&... args) {
    // The parent gets ownership through AddChild, and the returned pointer is only borrowed: it
    // must not be deleted, and it dangles once the child is destroyed. The parent is also passed
    // to the constructor, so T must take it as its first argument.
    return static_cast<T*>(parent->AddChild(std::make_unique<T>(parent, std::forward<Args>(args)...)));
  }

 private:
  void Note(const std::string& what) {
    if (fLog != nullptr) fLog->push_back(what);
  }
  CCallLog* fLog;
};

// The sample tree of the window tests: a control with a tool tip directly in the
// dialog, a windowed container with a child, a windowless container with a child, a
// hidden and a disabled control.
struct CSampleTree {
  // These pointers are null until Build has run and own nothing; the controls belong to the
  // dialog's tree.
  CProbeControl* a = nullptr;
  CWindowedContainer* group = nullptr;
  CProbeControl* b = nullptr;
  CGenericContainer* plain = nullptr;
  CProbeControl* c = nullptr;
  CProbeControl* hidden = nullptr;
  CProbeControl* disabled = nullptr;

  void Build(CProbeDialog& d, CCallLog* log) {
    a = d.Add<CProbeControl>(&d, "a", log);
    a->SetRect(CRect{10, 10, 60, 30});
    a->SetToolTip("tip of a");
    group = d.Add<CWindowedContainer>(&d, "g");
    group->SetRect(CRect{100, 100, 300, 200});
    b = d.Add<CProbeControl>(group, "b", log);
    // Read in the same coordinates as the group's rectangle, b lies inside it, 10 to the right of
    // and 20 below its corner.
    b->SetRect(CRect{110, 120, 150, 140});
    plain = d.Add<CGenericContainer>(&d, "w");
    c = d.Add<CProbeControl>(plain, "c", log);
    // The three rectangles at x 5 to 25 leave gaps between them (50 to 70, 80 to 90, 95 to 105),
    // so a point can hit at most one of c, hidden and disabled.
    c->SetRect(CRect{5, 50, 25, 70});
    hidden = d.Add<CProbeControl>(&d, "h", log);
    hidden->SetRect(CRect{5, 80, 25, 90});
    hidden->Show(false);
    disabled = d.Add<CProbeControl>(&d, "e", log);
    disabled->SetRect(CRect{5, 95, 25, 105});
    disabled->Enable(false);
  }
  // Builds into the dialog when it realises its controls.
  void BuildWhenRealised(CProbeDialog& d, CCallLog* log) {
    // The callback keeps the addresses of this tree and of the log, so both must still exist, at
    // the same place, when the dialog builds.
    d.build = [this, log](CProbeDialog& dialog) { Build(dialog, log); };
  }
};
