// The harness of the toolkit's tests under Wine: a painter for test controls, queues
// pumped until idle, scripts that run inside a modal loop on a thread timer, a watchdog
// that closes a stuck dialog, input posted through the loop (the cursor and key states
// set first, as real input would leave them), controls rendered into memory bitmaps,
// and screenshots saved as PNG files for review.
#pragma once

#include "model/win32/Windows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"
#include "tools/uidriver/UiInput.h"
#include "tools/uidriver/UiScreenshot.h"

// A painter on a device context: fills with GDI. The role colours are the silver
// greys the painter module will give; the test only needs them stable.
class CTestPainter final : public ControlDraw {
 public:
  CTestPainter(CGenericControl* control, HDC dc) : ControlDraw(control), fDc(dc) {}
  ColorRef Black() override { return 0; }
  void RoleColor(ColorRef& colour, int32_t role) override;
  void FillRect(const CRect& rect, ColorRef colour) override;
  // Test controls that want text on a screenshot draw it themselves.
  HDC GetDC() const { return fDc; }

 private:
  HDC fDc;
};

using gm::uidriver::CMemoryBitmap;

// Installs the Windows backend and the test painter.
void InstallTestToolkit();

// Runs posted and sent messages until the queue stays empty for quietMs (at most
// limitMs in all). Messages pass through the dialog's routing when one is given, as
// they do inside its modal loop.
void PumpUntilIdle(CGenericDialog* router = nullptr, int quietMs = 30, int limitMs = 2000);

// Steps that run one after another on a thread timer, inside whatever loop is running
// (a modal dialog's own loop included). Each step runs on its own tick, and not before
// the step before it has returned: a step that runs a nested dialog holds the rest back.
class CScript {
 public:
  explicit CScript(std::vector<std::function<void()>> steps, UINT periodMs = 30);
  ~CScript();
  bool Done() const { return fNext >= fSteps.size(); }
  static void OnTimer(UINT_PTR id);

 private:
  std::vector<std::function<void()>> fSteps;
  size_t fNext = 0;
  bool fRunning = false;  // a step runs (perhaps a nested loop): later ticks wait
  UINT_PTR fTimer;
};

// Closes every live dialog (close box) when a test takes longer than it may; a test
// asserts that it never fired.
class CWatchdog {
 public:
  explicit CWatchdog(UINT limitMs = 8000);
  ~CWatchdog();
  bool Fired() const { return fFired; }
  static void OnTimer(UINT_PTR id);

 private:
  UINT_PTR fTimer;
  bool fFired = false;
};

// Input as the user would give it, and screenshots: the emulated host's UI scripts
// give theirs through the same functions.
using gm::uidriver::PostKey;
using gm::uidriver::PostMouse;
using gm::uidriver::PostWheel;
using gm::uidriver::SaveScreenAreaScreenshot;
using gm::uidriver::SaveWindowScreenshot;
using gm::uidriver::SetModifierKeys;

// The window's screen rectangle, and a point inside a control (its centre by default).
RECT ScreenRectOf(NativeWindow window);
POINT CentreOf(NativeWindow window);

// Gives the dialog's window a client area of the size at (40, 40), brings it to the
// front and lets it paint everything.
void ShowDialogWithClientSize(CGenericDialog& dialog, int32_t width, int32_t height);
// A top-level window that stands in for a host's or an owner's window.
HWND MakePlainTopLevel(const char* title, RECT screen);

// Draws the control into a 32-bit memory bitmap of its client size; pixels as 0xAARRGGBB
// rows, top-down.
std::vector<uint32_t> RenderControl(CGenericControl& control, int32_t& width, int32_t& height);

// The folder screenshots go to (made on first use).
std::string ScreenshotFolder();
