// Input as a user gives it, through whatever message loop runs: the cursor moves (or
// the key states are set) first, as real input would leave them, then the message is
// posted to the window that real input would reach. Posted messages change no key
// state by themselves, so the thread's keyboard state is set around them. And the
// queue's idleness, for those who wait until what was posted has been handled.
// [UI thread]
#pragma once

#include "model/win32/Windows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace gm::uidriver {

// Sets or clears one key (or mouse button: VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) in the
// thread's keyboard state; a modifier sets its left-hand twin too.
void SetKeyState(UINT virtualKey, bool down);
bool IsKeyStateDown(UINT virtualKey);
void SetModifierKeys(bool shift, bool ctrl, bool alt);
// The MK_ flags a mouse message carries for the buttons and modifiers now held.
WPARAM MouseKeyFlags();

// Moves the cursor to the screen point and posts the message to the window that has
// the capture, else the one under the point, in its client coordinates. False when
// no window is there.
bool PostMouse(UINT message, POINT screen, WPARAM wParam = 0);
// The same while a popup menu tracks the mouse: its loop takes the point of a mouse
// message as a screen point, as the system delivers them in menu mode.
bool PostMenuMouse(UINT message, POINT screen, WPARAM wParam = 0);
// The wheel goes to the focused window (the active one when none has the focus).
bool PostWheel(POINT screen, int16_t delta, WPARAM keys = 0);
// Posts a key message to the focused window (the active one when none has it).
void PostKey(UINT message, UINT virtualKey, bool shift = false, bool ctrl = false);
// A key pressed or released as the keyboard gives it: the key's state is set first;
// with Alt held (and not Ctrl) it becomes a system key message, as do F10 and Alt
// itself. `extended` marks the keys of the arrow and editing blocks.
void PostKeyEvent(UINT virtualKey, bool down, bool extended);
// A character for the focused window without a key, as an input method gives it (a
// UTF-16 unit, posted as a wide message); an ANSI edit box gets a character outside
// ASCII in the ANSI code page, as the selection's replacement.
void PostCharacter(wchar_t unit);

// Whether input, paint or posted messages wait in the thread's queue.
bool QueueHasWork();
// Runs posted and sent messages until the queue stays empty for quietMs (at most
// limitMs in all); `dispatch` handles each. A quit request ends the pumping and is
// posted again for the loop outside.
void PumpUntilIdle(const std::function<void(MSG&)>& dispatch, int quietMs, int limitMs);

}  // namespace gm::uidriver
