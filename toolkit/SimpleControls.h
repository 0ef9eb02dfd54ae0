// Small controls of their own window (or none): a spacer, a caption label, an
// owner-drawn area with an optional bitmap, and a native multi-line text entry.
// [UI thread]
#pragma once

#include <cstdint>

#include "toolkit/GenericControl.h"

// An empty spacer: it takes part in layout and never makes a window.
class CBlankControl : public CGenericControl {
 public:
  explicit CBlankControl(CGenericControl* parent) : CGenericControl(parent, "") {}
  void Realize(bool /*refresh*/) override {}
};

// A text beside fields: left aligned, word-wrapped unless told otherwise.
class CFilterLabel : public CGenericControl {
 public:
  static constexpr int32_t kHeight = 18;

  CFilterLabel(CGenericControl* parent, const char* text);

  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawButtonClass(); }
  bool GetWordWrap() const { return fWordWrap; }
  void SetWordWrap(bool flag) { fWordWrap = flag; }
  // The new text is drawn at once.
  void SetText(const char* text) override;
  void Draw(ControlDraw& painter) override;

 private:
  bool fWordWrap = true;
};

// An owner-drawn area in the background colour with an optional bitmap.
class CStaticBox : public CGenericControl {
 public:
  CStaticBox(CGenericControl* parent, const char* text);

  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawButtonClass(); }
  int32_t GetBitmapId() const { return fBitmapId; }
  void SetBitmapId(int32_t id) { fBitmapId = id; }
  void Draw(ControlDraw& painter) override;

 private:
  int32_t fBitmapId = 0;
};

// A native multi-line text entry (Enter makes a new line) that can copy what the user
// typed into a caller's buffer.
class CTextBox : public CGenericControl {
 public:
  using CGenericControl::CGenericControl;

  const CWindowClassDesc* GetWindowClassDesc() const override { return EditBoxClass(); }
  bool IsOwnerDrawn() const override { return false; }
  bool IsFocusable() const override { return true; }
  bool AcceptsMouse() const override { return true; }
  // The window's text, at most count - 1 bytes and the terminator.
  virtual int32_t GetWindowTextInto(char* buffer, int32_t count);
  virtual void BindBuffer(char* buffer, int32_t size);
  virtual char* GetBoundBuffer() const { return fBuffer; }
  // Into the bound buffer: at most size - 2 bytes and the terminator; nothing without one.
  void CopyTextToBuffer();

 private:
  char* fBuffer = nullptr;  // not owned
  int32_t fBufferSize = 0;
};
