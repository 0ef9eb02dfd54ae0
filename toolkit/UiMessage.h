// The messages the toolkit's routing decides on, in a form without platform headers.
// The Windows backend turns each queued message into a CUiMessage, asks the dialog
// where it goes (CGenericDialog::RouteMessage), and dispatches what the routing passes
// on; tests feed the same function directly.
#pragma once

#include <cstdint>

#include "toolkit/Geometry.h"

enum class EUiMessage : int32_t {
  kOther,
  kDestroy,
  kMouseMove,
  kLeftButtonDown,
  kLeftButtonUp,
  kLeftButtonDoubleClick,
  kRightButtonDown,
  kRightButtonUp,
  kMouseWheel,
  kKeyDown,
  kSysKeyDown,
  kKeyUp,
  kSysKeyUp,
};

struct CUiMessage {
  EUiMessage kind = EUiMessage::kOther;
  NativeWindow window = nullptr;  // the window the message was queued for
  int32_t key = 0;                // the virtual key of a key message
  int32_t wheelDelta = 0;         // signed, of a wheel message
};

// What the loop does with a message after routing.
struct CRouteOutcome {
  bool dispatch = false;   // hand it to the dialog manager, then translate and dispatch
  bool translate = true;   // translate keys into characters before dispatching
  NativeWindow dialogWindow = nullptr;  // the root window for the dialog manager
};

// The state a modal loop keeps across messages: the resizing grip and what it saw.
struct CModalLoopState {
  bool resizing = false;
  CPoint lastCursor;
  bool sawDestroy = false;
};

// Virtual keys the routing knows by name (Windows values).
inline constexpr int32_t kKeyTab = 0x09;
inline constexpr int32_t kKeyReturn = 0x0D;
inline constexpr int32_t kKeyShift = 0x10;
inline constexpr int32_t kKeyControl = 0x11;
inline constexpr int32_t kKeyAlt = 0x12;
inline constexpr int32_t kKeyEscape = 0x1B;
inline constexpr int32_t kKeyBackspace = 0x08;
inline constexpr int32_t kKeyEnd = 0x23;
inline constexpr int32_t kKeyHome = 0x24;
inline constexpr int32_t kKeyLeft = 0x25;
inline constexpr int32_t kKeyUp = 0x26;
inline constexpr int32_t kKeyRight = 0x27;
inline constexpr int32_t kKeyDown = 0x28;
inline constexpr int32_t kKeyDelete = 0x2E;
inline constexpr int32_t kKey0 = 0x30;  // '0' to '9' follow
inline constexpr int32_t kKeyNumPad0 = 0x60;  // the numeric pad's 0 to 9 follow
inline constexpr int32_t kKeyNumPadPlus = 0x6B;
inline constexpr int32_t kKeyNumPadMinus = 0x6D;
inline constexpr int32_t kKeyPlus = 0xBB;   // the '=' key, '+' with Shift
inline constexpr int32_t kKeyMinus = 0xBD;  // the '-' key
