// Runs a --ui-script against the module's windows from inside the module's own modal
// loop: a thread timer of the host's thread (no window of its own) ticks wherever a
// loop dispatches it, so every step runs on the UI thread, one step (or one input
// event of a step) a tick. A step that waits answers "not yet" until its condition
// holds or its time runs out. A failure says why on the error sink and closes every
// window of the module as cancelled, so the call ends (and when they do not close
// within ten seconds, the host ends with status 2). [host thread]
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/win32/Windows.h"
#include "tools/host/UiScript.h"
#include "tools/host/win32/UiMenus.h"

namespace gm::filterhost {

class CUiDriver {
 public:
  using CErrorSink = std::function<void(const std::string&)>;

  explicit CUiDriver(CErrorSink sink) : mSink(std::move(sink)) {}
  ~CUiDriver();
  CUiDriver(const CUiDriver&) = delete;
  CUiDriver& operator=(const CUiDriver&) = delete;

  // Takes the steps and converts their texts; false, with "line N: WHAT", when a text
  // has no form in code page 936 (the module's windows hold their texts in it).
  bool Prepare(std::vector<CUiStep> steps, std::string& error);
  // Starts ticking. The host's own window is never closed by the driver.
  void Start(HWND hostWindow);
  // After the call: false when a step failed or the call ended before every step ran
  // (which the sink is told).
  bool Finish();

 private:
  enum class EProgress { kDone, kNotYet, kFailed };
  struct CInputEvent {
    UINT key;        // a virtual key
    bool down;
    bool extended;
    wchar_t character = 0;  // not 0: a character without a key instead
  };

  static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time) noexcept;
  void Tick();
  EProgress Run(const CUiStep& step);
  EProgress Fail(const std::string& why);
  void CloseModuleWindows();
  void ReleaseHeldInput();

  // Steps by kind; each answers whether it is done.
  EProgress WaitWindow(const CUiStep& step);
  EProgress WaitIdle(const CUiStep& step);
  EProgress Mouse(const CUiStep& step);
  EProgress ClickText(const CUiStep& step);
  EProgress Keys(const CUiStep& step);
  EProgress Type(const CUiStep& step);
  EProgress Wheel(const CUiStep& step);
  EProgress Screenshot(const CUiStep& step);
  EProgress Dump(const CUiStep& step);
  EProgress DumpMenu(const CUiStep& step);
  EProgress ChooseMenu(const CUiStep& step);

  // A point of the current window's client area on the screen.
  bool ClientPoint(int32_t x, int32_t y, POINT& screen);
  bool HaveWindow();
  // One mouse event of the sequence planned for the running step.
  EProgress PostPlannedMouse();
  // One key event of the sequence planned for the running step.
  EProgress PostPlannedKey();
  // The mouse's way to the next item of a choice in the open menu: a click on a submenu
  // item that is not open yet, else on the item itself.
  EProgress PlanMenuClick(const CUiStep& step);
  EProgress WaitForMenu(const CUiStep& step);
  EProgress PostMenuClick(const CMenuStep& item, HWND shownIn, const CUiStep& step);

  CErrorSink mSink;
  std::vector<CUiStep> mSteps;
  std::vector<std::string> mAnsi;      // each step's text in code page 936
  std::vector<std::wstring> mWide;     // and in UTF-16
  HWND mHostWindow = nullptr;
  HWND mWindow = nullptr;              // the current window
  UINT_PTR mTimer = 0;
  size_t mNext = 0;                    // the step that runs
  bool mBegun = false;                 // the running step has had its first tick
  DWORD mStarted = 0;                  // when it did
  int32_t mPhase = 0;                  // how far the running step got
  int32_t mIdleTicks = 0;
  bool mInTick = false;                // a step runs (perhaps a nested loop): later ticks wait
  bool mFailed = false;
  DWORD mFailedAt = 0;
  // The running step's planned input: screen points with the message for each.
  std::vector<std::pair<POINT, UINT>> mMouse;
  std::vector<CInputEvent> mKeys;
  CKeySpec mHeldBefore;                // the modifiers held before a wheel step set its own
  bool mMenuItemClicked = false;       // a choose-menu's planned click is on the item itself
  HMENU mMenuOpening = nullptr;        // the submenu a choose-menu's click opens
  bool mMouseOnMenu = false;           // the planned mouse events go to an open menu
};

}  // namespace gm::filterhost
