// The scripts of filterhost's --ui-script: steps that drive the module's windows as a
// user would, one step a line. This is the portable half: the text parsed into steps,
// each with its line for the messages; win32/UiDriver runs them.
//
//   wait-window "TITLE" [MS]   a visible top-level window with that title becomes current
//   wait MS                    let the loop run
//   wait-idle [MS]             until the queue stays empty on two consecutive ticks
//   move X Y                   the cursor, in the current window's client coordinates
//   down X Y [BUTTON]          press (BUTTON: left, right or middle; left unless said)
//   up X Y [BUTTON]            release
//   click X Y [BUTTON]         press and release
//   double-click X Y [BUTTON]
//   right-click X Y
//   drag X1 Y1 X2 Y2 [STEPS] [BUTTON]
//                              press, STEPS moves with the button held, release
//   click-text "TEXT"          the centre of the one visible, enabled child with that text
//   key SPEC, keydown SPEC, keyup SPEC
//                              SPEC: [ctrl+][alt+][shift+]KEY, KEY a letter, a digit,
//                              f1-f24, a named key (enter, escape, down...), a
//                              punctuation key (- = [ ] ; ' , . / \ `), num0-num9,
//                              num+ num- num* num/ num.
//   type "TEXT"                characters to the focused window: each as its key when
//                              the keyboard layout has one (Shift as needed), else as
//                              the character alone, as an input method gives it
//   wheel X Y DELTA [MODIFIERS]
//                              MODIFIERS: ctrl, alt, shift, or joined with +
//   screenshot PATH            PNG of the current window
//   screenshot-screen PATH     PNG of the screen over the current window and the visible
//                              windows it owns (an open popup list)
//   dump PATH                  the current window and its child windows as text
//   dump-menu PATH [MS]        the open popup menu as text, one item a line with its id,
//                              label, shortcut text and state, the items of its
//                              submenus indented under them (waits for a menu to open)
//   choose-menu "LABEL" [MS]   chooses the item of the open popup menu with that label
//                              (the text before the shortcut) by the mouse, opening the
//                              submenus on its way; a submenu item is only opened
//   close                      WM_CLOSE to the current window
//
// Texts are in double quotes (\" and \\ inside stand for " and \, any other backslash
// for itself); a path is taken as written, in quotes when it holds a blank. `#` starts a comment outside quotes; blank lines are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::filterhost {

enum class EUiStep {
  kWaitWindow,
  kWait,
  kWaitIdle,
  kMove,
  kDown,
  kUp,
  kClick,
  kDoubleClick,
  kDrag,
  kClickText,
  kKey,
  kKeyDown,
  kKeyUp,
  kType,
  kWheel,
  kScreenshot,
  kDump,
  kDumpMenu,
  kChooseMenu,
  kClose,
};

enum class EMouseButton { kLeft, kRight, kMiddle };

// Windows virtual-key codes, as numbers: the parser is portable.
struct CKeySpec {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  uint8_t key = 0;        // the virtual-key code pressed last
  bool extended = false;  // a key of the arrow and editing blocks (or num/)
};

struct CUiStep {
  EUiStep kind = EUiStep::kWait;
  int32_t line = 0;
  std::string text;  // title, text or path (UTF-8)
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t ms = 0;    // how long to wait, or the time-out
  int32_t count = 0;  // a drag's moves; a wheel's delta; 1 for a screenshot of the screen
  EMouseButton button = EMouseButton::kLeft;
  CKeySpec keys;      // the key of key steps; the modifiers of a wheel
};

constexpr int32_t kDefaultWindowWaitMs = 15000;
constexpr int32_t kDefaultIdleWaitMs = 5000;
constexpr int32_t kDefaultMenuWaitMs = 5000;
constexpr int32_t kDefaultDragMoves = 8;
constexpr int32_t kLongestWaitMs = 600000;

// Parses a whole script. False, with "line N: WHAT", at the first bad line.
bool ParseUiScript(const std::string& text, std::vector<CUiStep>& out, std::string& error);

// Parses a key specification such as "ctrl+z", "alt", "shift+down" or "num+".
bool ParseKeySpec(const std::string& text, CKeySpec& out);

}  // namespace gm::filterhost
