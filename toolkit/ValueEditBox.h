// CValueEditBox: a right-aligned numeric entry inside an owner control, with a caret,
// a selection and the clipboard. Every change is checked against the holder's range
// before it is stored; the text is always the formatted value. The carets of all
// boxes blink through one shared 500 ms timer that lives while any box does.
// [UI thread]
//
// Keys (Shift and Ctrl from the key state):
//   digit             replaces the selection, inserts at the caret (at most 20 characters)
//   + (Shift+'=')     the number made positive;  - : the number made negative
//   Delete, Backspace the selection, else the character at (before) the caret
//   Home End Left Right  move the caret; with Shift they extend the selection
//   Ctrl+X, C, V      cut, copy, paste through the clipboard seam
// A result outside the range is not stored and the caret goes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Timer.h"
#include "toolkit/ControlComponent.h"

class CValueEditBox : public CValueComponent {
 public:
  static constexpr int32_t kMaxTextLength = 20;
  static constexpr int32_t kBoundaryCount = 256;

  CValueEditBox(CGenericControl* owner, CValueHolder* holder);
  ~CValueEditBox() override;

  void Draw(ControlDraw& painter) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  bool OnSetCursor(CPoint point) override;
  bool OnKeyDown(int32_t key) override;
  // The holder's value as text: "+" before values of 1 and more for the signed kinds.
  virtual void FormatValue(char* buffer, size_t size) const;
  std::string FormattedValue() const;
  // The caret position for an x in the owner's coordinates, by the boundaries the last
  // drawing recorded.
  int32_t CharIndexAt(int32_t x) const;

  int32_t GetCaret() const { return fCaret; }
  void SetCaret(int32_t caret) { fCaret = caret; }
  int32_t GetAnchor() const { return fAnchor; }
  void SetAnchor(int32_t anchor) { fAnchor = anchor; }
  bool IsCaretVisible() const { return fCaretVisible; }
  // Boundary i is the x where character i starts (filled while drawing).
  void SetBoundary(int32_t index, int32_t x);
  // The shared timer's tick: blinks while the owner is enabled and focused.
  void OnCaretTick();

 private:
  // The text being edited and where the caret and anchor stand.
  struct CEdit {
    std::string text;
    int32_t caret;
    int32_t anchor;
  };
  bool HasSelection(const CEdit& edit) const;
  static void RemoveSelection(CEdit& edit);
  bool MoveCaret(int32_t key, CEdit& edit);
  bool Copy(const CEdit& edit);
  void Paste(CEdit& edit);
  void DeleteAtCaret(int32_t key, CEdit& edit);
  // Stores the number of the text when it lies within the range; else the caret
  // goes back and nothing changes.
  void Commit(const CEdit& edit, int64_t number);
  void DrawEditing(ControlDraw& painter, CRect box, const std::string& text);
  void DrawNormal(ControlDraw& painter, CRect box, const std::string& text);
  void RecordBoundaries(ControlDraw& painter, const std::string& text, int32_t right);

  int32_t fCaret = 0;
  int32_t fAnchor = -1;
  int32_t fBoundaries[kBoundaryCount] = {};
  bool fCaretVisible = true;
};

// The one caret timer of the numeric edit boxes.
class CValueEditBoxTimer : public CTimer {
 public:
  static constexpr uint32_t kPeriodMs = 500;
  void Add(CValueEditBox* box) { fBoxes.push_back(box); }
  void Remove(CValueEditBox* box);
  bool IsEmpty() const { return fBoxes.empty(); }
  void OnTimer() override;

 private:
  std::vector<CValueEditBox*> fBoxes;  // not owned
};

// The shared caret timer, or null while no edit box exists.
CValueEditBoxTimer* GetValueEditBoxTimer();
