// CGenericButton: the base of everything the user clicks.
//
// A button keeps a small draw state (enabled, checked, pressed, hovered), redraws only
// when that state changes, turns a release inside its rectangle into a click that
// sends its command id up the parent chain, and can repeat its press action while the
// mouse button is held. It draws a button face, or a flat fill, by its frame style,
// with an optional bitmap beside its text. [UI thread]
//
// Press, hover and repeat as a state machine. "Pressed" is the root dialog's active
// child (the loop captures the mouse for it before the press and lets go before the
// release); "redraw" invalidates the window and remembers the draw state.
//
//   event \ state   idle               hovered             pressed (held)
//   ------------------------------------------------------------------------------------
//   enter           hovered, redraw    -                   redraw
//   leave           -                  idle, redraw        redraw
//   move, drag      redraw only when the draw state differs from the remembered one
//   press           pressed, redraw,   pressed, redraw,    -
//                   repeat starts (*)  repeat starts (*)
//   release inside  -                  -                   hovered, redraw, click,
//                                                          repeat stops (*)
//   release outside -                  -                   idle, redraw, repeat stops (*)
//   repeat tick     -                  -                   enabled: the press again;
//                                                          disabled: repeat stops
//   (*) only for a button that repeats on hold
#pragma once

#include <cstdint>

#include "toolkit/GenericControl.h"
#include "toolkit/RepeatTimer.h"

class CGenericButton : public CGenericControl, public CTimerRepeatable {
 public:
  // Bits of GetDrawState.
  static constexpr int32_t kStateEnabled = 1;
  static constexpr int32_t kStateChecked = 4;
  static constexpr int32_t kStatePressed = 8;
  static constexpr int32_t kStateHovered = 16;
  // Matches no real draw state, so that the first move always redraws.
  static constexpr int32_t kNoDrawState = 0xFFFF;

  // Frame styles: a face in every state (0, and 2 flat while not pressed or checked), a
  // face only while hovered, pressed or checked (1); anything else draws no background.
  enum EFrameStyle : int32_t { kFrameAlways = 0, kFrameOnHover = 1, kFrameFlat = 2, kFrameNone = 3 };
  // Where the bitmap sits beside the text.
  enum EImagePosition : int32_t { kImageLeft = 0, kImageTop = 1, kImageRight = 2 };

  CGenericButton(CGenericControl* parent, const char* text);
  ~CGenericButton() override;

  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawButtonClass(); }
  bool AcceptsMouse() const override { return true; }

  virtual int32_t GetFrameStyle() const { return fFrameStyle; }
  virtual void SetFrameStyle(int32_t style) { fFrameStyle = style; }
  virtual bool GetRepeatOnHold() const { return fRepeatOnHold; }
  virtual void SetRepeatOnHold(bool flag) { fRepeatOnHold = flag; }
  virtual int32_t GetImagePosition() const { return fImagePosition; }
  virtual void SetImagePosition(int32_t position) { fImagePosition = position; }
  int32_t GetBitmapId() const { return fBitmapId; }
  void SetBitmapId(int32_t id) { fBitmapId = id; }
  int32_t GetDisabledBitmapId() const { return fDisabledBitmapId; }
  void SetDisabledBitmapId(int32_t id) { fDisabledBitmapId = id; }

  // True while the button holds the mouse (it is the root's active child).
  virtual bool IsPressed() { return IsActive(); }
  virtual bool IsChecked() const { return false; }
  virtual int32_t GetDrawState();
  // The colour the face's focus outline takes.
  virtual ColorRef GetTextColour(ControlDraw& painter);
  // Whether the face is drawn with the focus outline (a default push button is too).
  virtual bool DrawsAsFocused() const { return HasFocus(); }
  virtual void DrawBackground(ControlDraw& painter, const CRect& rect);
  virtual void DrawFace(ControlDraw& painter, const CRect& rect);

  // ---- Events
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnMouseMove(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  // Sends the command id (when it is not 0) up the parent chain.
  void OnClick(CPoint point) override;
  void Refresh() override { Invalidate(false, false); }
  // Inside the painter's buffer: DrawBackground, then DrawFace, on the client area.
  void Draw(ControlDraw& painter) override;

  // ---- Repeat
  void OnRepeat() override;
  CRepeatTimer& GetRepeatTimer() { return fRepeatTimer; }

 protected:
  // Redraws when the draw state differs from the one last remembered.
  void RedrawOnChange();
  // Redraws and remembers the state.
  void RedrawAndRemember();
  // The bitmap for the current state (0 for none).
  int32_t CurrentBitmapId() const;
  // Text and bitmap inside the inner rectangle, text in the colour given.
  void DrawTextAndBitmap(ControlDraw& painter, const CRect& inner, ColorRef colour);

  CRepeatTimer fRepeatTimer{this};
  int32_t fLastDrawState = kNoDrawState;
  int32_t fFrameStyle = kFrameAlways;
  bool fRepeatOnHold = false;
  int32_t fImagePosition = kImageLeft;
  int32_t fBitmapId = 0;
  int32_t fDisabledBitmapId = 0;
};
