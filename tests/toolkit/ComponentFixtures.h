// Fixtures of the component and parameter-control tests: an in-memory clipboard and a
// dialog made real on the headless backend, with the owner of the components in it.
#pragma once

#include <string>

#include "model/FakeTimerBackend.h"
#include "model/Value.h"
#include "toolkit/ClipboardText.h"
#include "toolkit/GenericButton.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/RecordingMenus.h"
#include "toolkit/ToolkitProbes.h"

class CMemoryClipboard : public CClipboardBackend {
 public:
  bool GetText(std::string& out) override {
    if (!holdsText) return false;
    out = text;
    return true;
  }
  bool SetText(const std::string& in) override {
    if (refuse) return false;
    text = in;
    holdsText = true;
    return true;
  }
  std::string text;
  bool holdsText = false;
  bool refuse = false;
};

// A value of the parameter tables: id, label, long label, range, step and kind.
inline CValue MakeValue(int32_t id, int32_t minimum, int32_t maximum, int32_t kind = 0,
                        const char* longLabel = "Amount", int32_t step = 1) {
  return CValue(id, "Short", longLabel, "", minimum, maximum, minimum > 0 ? minimum : 0, step, 1, kind,
                0, 0, 0, "key", false);
}

// A dialog that counts the parameter reports it hears.
class CReportDialog : public CProbeDialog {
 public:
  void OnParameterChanged(CGenericControl* source, bool immediate, bool relayout) override {
    ++reports;
    lastSource = source;
    lastImmediate = immediate;
    lastRelayout = relayout;
  }
  bool CanUndo() override { return canUndo; }
  bool CanRedo() override { return canRedo; }
  int32_t reports = 0;
  CGenericControl* lastSource = reinterpret_cast<CGenericControl*>(1);
  bool lastImmediate = false;
  bool lastRelayout = false;
  bool canUndo = false;
  bool canRedo = true;
};

// Installs the fakes for one test and puts them back afterwards.
class CComponentTest : public CHeadlessTest {
 public:
  CComponentTest() {
    previousTimers = SetTimerBackend(&timers);
    SetClipboardBackend(&clipboard);
    SetMenuBackend(&menus);
  }
  ~CComponentTest() {
    SetMenuBackend(nullptr);
    SetClipboardBackend(nullptr);
    SetTimerBackend(previousTimers);
  }
  // Makes the dialog's windows (after its children were added).
  bool Open() {
    dialog.Realize(false);
    return dialog.CreateModeless(nullptr, nullptr, false);
  }
  void Focus(CGenericControl& control) {
    backend.active = dialog.GetWindow();
    backend.focus = control.GetWindow();
  }
  void Keys(std::initializer_list<int32_t> down) { backend.keysDown = down; }

  CFakeTimerBackend timers;
  CTimerBackend* previousTimers = nullptr;
  CMemoryClipboard clipboard;
  CRecordingMenus menus;
  CReportDialog dialog;
};
