/*
 * A key press works on a trial copy: OnKeyDown formats the holder's number, pairs the text with
 * the clamped caret and anchor, changes that copy and passes it with its parsed number to Commit,
 * which stores the number or drops the trial. No text is kept between keys, so a typed "05" comes
 * back as "5". Mouse positions become caret positions through fBoundaries, which drawing fills, so
 * a click relies on the last paint. Boxes register with a shared timer for the blinking caret.
 */
#include "toolkit/ValueEditBox.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "toolkit/ClipboardText.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/ValueHolder.h"

namespace {

// Made by the first box's constructor and reset by the last box's destructor.
std::unique_ptr<CValueEditBoxTimer> gValueEditBoxTimer;

// The standard decimal conversion: a leading sign, then digits; empty text is 0.
// Numbers beyond the 64-bit range saturate, which no holder's range admits.
int64_t ParseNumber(const std::string& text) {
  errno = 0;
  return std::strtoll(text.c_str(), nullptr, 10);
}

int32_t DigitOf(int32_t key) {
  if (key >= kKey0 && key <= kKey0 + 9) return key - kKey0;
  if (key >= kKeyNumPad0 && key <= kKeyNumPad0 + 9) return key - kKeyNumPad0;
  return -1;
}

bool IsMoveKey(int32_t key) {
  return key == kKeyHome || key == kKeyEnd || key == kKeyLeft || key == kKeyRight;
}

}  // namespace

CValueEditBoxTimer* GetValueEditBoxTimer() { return gValueEditBoxTimer.get(); }

// The timer holds bare pointers, so a box must leave the list before it dies; a box that is not
// listed changes nothing.
void CValueEditBoxTimer::Remove(CValueEditBox* box) {
  fBoxes.erase(std::remove(fBoxes.begin(), fBoxes.end(), box), fBoxes.end());
}

void CValueEditBoxTimer::OnTimer() {
  // A tick may repaint, never create or destroy boxes: the list stays as it is.
  for (CValueEditBox* box : fBoxes) box->OnCaretTick();
}

CValueEditBox::CValueEditBox(CGenericControl* owner, CValueHolder* holder)
    : CValueComponent(owner, holder) {
  if (!gValueEditBoxTimer) {
    gValueEditBoxTimer = std::make_unique<CValueEditBoxTimer>();
    gValueEditBoxTimer->Start(CValueEditBoxTimer::kPeriodMs);
  }
  gValueEditBoxTimer->Add(this);
}

CValueEditBox::~CValueEditBox() {
  if (!gValueEditBoxTimer) return;
  gValueEditBoxTimer->Remove(this);
  // Tested after the removal, so the last box to go takes the timer with it and the next box built
  // starts a new one.
  if (gValueEditBoxTimer->IsEmpty()) gValueEditBoxTimer.reset();
}

void CValueEditBox::OnCaretTick() {
  if (fOwner == nullptr || !fOwner->IsEnabled() || !fOwner->HasFocus()) return;
  fCaretVisible = !fCaretVisible;
  fOwner->Invalidate(true, false);
}

// Percent kinds get no "%", so the text is a sign and digits only. In a signed kind 5 gives "+5",
// 0 gives "0" and -3 gives "-3", whose minus comes from %d. Output longer than the buffer is cut
// and still terminated.
void CValueEditBox::FormatValue(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return;
  const int32_t value = GetValue();
  const int32_t kind = fHolder != nullptr ? fHolder->GetDisplayKind() : kDisplayPlain;
  char text[32];
  if (kind == kDisplaySigned || kind == kDisplaySignedPercent) {
    std::snprintf(text, sizeof text, "%s%d", value >= 1 ? "+" : "", value);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
  std::snprintf(buffer, size, "%s", text);
}

std::string CValueEditBox::FormattedValue() const {
  char text[kMaxTextLength + 1];
  FormatValue(text, sizeof text);
  return text;
}

void CValueEditBox::SetBoundary(int32_t index, int32_t x) {
  if (index >= 0 && index < kBoundaryCount) fBoundaries[index] = x;
}

// A point on a character puts the caret after it, not at the nearer edge. With "12" and boundaries
// 80, 88, 96, x = 85 gives 1 and x = 90 gives 2; x = 79 gives 0, and anything from 96 on gives the
// length, 2.
int32_t CValueEditBox::CharIndexAt(int32_t x) const {
  const int32_t length = std::min<int32_t>(static_cast<int32_t>(FormattedValue().size()),
                                           kBoundaryCount - 1);
  if (length == 0 || x < fBoundaries[0]) return 0;
  for (int32_t i = 0; i < length; ++i) {
    if (fBoundaries[i] <= x && x < fBoundaries[i + 1]) return i + 1;
  }
  return length;
}

void CValueEditBox::OnLeftButtonDown(CPoint point) {
  fCaret = CharIndexAt(point.x);
  fAnchor = -1;
  fCaretVisible = true;
}

void CValueEditBox::OnMouseDrag(CPoint point) {
  const int32_t caret = CharIndexAt(point.x);
  // The selection starts only when the caret leaves the place of the press. Press at 2 and drag to
  // 4: anchor 2, caret 4; drag back to 2 and the anchor is -1 again.
  if (fAnchor < 0 && caret != fCaret) fAnchor = fCaret;
  fCaret = caret;
  if (fCaret == fAnchor) fAnchor = -1;
  fCaretVisible = true;
}

bool CValueEditBox::OnSetCursor(CPoint point) {
  if (fOwner == nullptr || !ContainsPoint(point) || !fOwner->IsEnabled() || !fOwner->HasFocus()) {
    return false;
  }
  fOwner->SetIBeamCursor();
  return true;
}

bool CValueEditBox::HasSelection(const CEdit& edit) const {
  return edit.anchor >= 0 && edit.anchor != edit.caret;
}

// Works in both directions: in "1234" with anchor 3 and caret 1 it leaves "14" and caret 1. Both
// positions must lie within the text, which OnKeyDown ensures by clamping.
void CValueEditBox::RemoveSelection(CEdit& edit) {
  if (edit.anchor < 0 || edit.anchor == edit.caret) return;
  const int32_t start = std::min(edit.anchor, edit.caret);
  const int32_t end = std::max(edit.anchor, edit.caret);
  edit.text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  edit.caret = start;
  edit.anchor = -1;
}

bool CValueEditBox::MoveCaret(int32_t key, CEdit& edit) {
  const bool shift = CGenericDialog::IsShiftKeyDown();
  // Must run before the caret moves, because a new selection is anchored at the old position.
  // Shift keeps an anchor already set; without Shift it is dropped.
  if (!(shift && edit.anchor >= 0)) edit.anchor = shift ? edit.caret : -1;
  const int32_t length = static_cast<int32_t>(edit.text.size());
  if (key == kKeyHome) edit.caret = 0;
  if (key == kKeyEnd) edit.caret = length;
  if (key == kKeyLeft && edit.caret > 0) --edit.caret;
  if (key == kKeyRight && edit.caret < length) ++edit.caret;
  // The text is unchanged, so the positions are written straight back without Commit and its range
  // check.
  fCaret = edit.caret;
  fAnchor = edit.anchor;
  fCaretVisible = true;
  return true;
}

bool CValueEditBox::Copy(const CEdit& edit) {
  if (!HasSelection(edit)) return false;
  const int32_t start = std::min(edit.anchor, edit.caret);
  const int32_t end = std::max(edit.anchor, edit.caret);
  return GetClipboardBackend().SetText(
      edit.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

void CValueEditBox::Paste(CEdit& edit) {
  std::string clip;
  if (!GetClipboardBackend().GetText(clip)) return;
  // The edit is made on a copy, so a paste that is too long leaves the caller's text and selection
  // whole. Length is checked after the selection is gone, so replaced characters do not count.
  CEdit joined = edit;
  RemoveSelection(joined);
  if (joined.text.size() + clip.size() > static_cast<size_t>(kMaxTextLength)) return;
  joined.text.insert(static_cast<size_t>(joined.caret), clip);
  joined.caret += static_cast<int32_t>(clip.size());
  // Parsing stops at the first character that is no digit: "7x" pasted after "12" gives 127. The
  // caret then stands at 4, past the new text, until the next key clamps it.
  Commit(joined, ParseNumber(joined.text));
}

void CValueEditBox::DeleteAtCaret(int32_t key, CEdit& edit) {
  if (HasSelection(edit)) {
    RemoveSelection(edit);
  } else if (key == kKeyDelete && edit.caret < static_cast<int32_t>(edit.text.size())) {
    edit.text.erase(static_cast<size_t>(edit.caret), 1);
  } else if (key == kKeyBackspace && edit.caret > 0) {
    edit.text.erase(static_cast<size_t>(edit.caret - 1), 1);
    --edit.caret;
  } else {
    return;  // no character there: nothing changes
  }
  // Deleting the last digit leaves empty text, which parses as 0 and is stored only if the range
  // admits 0.
  Commit(edit, ParseNumber(edit.text));
}

// With a range of 0 to 100, typing 7 after "50" gives 507, so the value stays 50 and the caret
// stays at 2. Comparing in 64 bits before the cast keeps a large number from wrapping into the
// range.
void CValueEditBox::Commit(const CEdit& edit, int64_t number) {
  if (fHolder == nullptr || number < fHolder->GetMinimum() || number > fHolder->GetMaximum()) return;
  fCaret = edit.caret;
  fAnchor = edit.anchor;
  SetValue(static_cast<int32_t>(number));
  fCaretVisible = true;
}

// True means the key was used, even when Commit refused the result; false leaves it to the caller.
bool CValueEditBox::OnKeyDown(int32_t key) {
  const bool shift = CGenericDialog::IsShiftKeyDown();
  const bool ctrl = CGenericDialog::IsCtrlKeyDown();
  const bool alt = CGenericDialog::IsAltKeyDown();
  // With Ctrl or Alt held a key is a command for the window (Ctrl+- zooms out, Ctrl+0
  // fits the picture), never typing: only the caret keys and Ctrl's clipboard keys edit.
  const bool clipboardKey = ctrl && !alt && (key == 'X' || key == 'C' || key == 'V');
  if ((ctrl || alt) && !clipboardKey && !IsMoveKey(key)) return false;
  const int32_t digit = DigitOf(key);
  // The numeric pad's signs always count; the main keyboard's '=' is '+' only with
  // Shift, and its '-' is '_' with Shift.
  const bool plus = key == kKeyNumPadPlus || (key == kKeyPlus && shift);
  const bool minus = key == kKeyNumPadMinus || (key == kKeyMinus && !shift);
  CEdit edit{FormattedValue(), fCaret, fAnchor};
  const int32_t length = static_cast<int32_t>(edit.text.size());
  // The value may have become shorter since the caret was set, and std::string throws on a
  // position past its end. A negative anchor is left alone because it means no selection.
  edit.caret = std::clamp(edit.caret, 0, length);
  if (edit.anchor > length) edit.anchor = length;

  if (plus || minus) {
    // The sign is applied to the number, not typed into the text, so it works wherever the caret
    // is. The 64-bit magnitude also holds that of the lowest 32-bit value.
    const int64_t magnitude = std::llabs(ParseNumber(edit.text));
    Commit(edit, minus ? -magnitude : magnitude);
    return true;
  }
  if (key == kKeyDelete || key == kKeyBackspace) {
    DeleteAtCaret(key, edit);
    return true;
  }
  if (digit >= 0) {
    // Removal and insertion are committed as one number, so the state between them is never
    // range-checked. In "120" with the "1" selected, typing 5 gives "520" with the caret at 1.
    RemoveSelection(edit);
    if (static_cast<int32_t>(edit.text.size()) < kMaxTextLength) {
      edit.text.insert(static_cast<size_t>(edit.caret), 1, static_cast<char>('0' + digit));
      ++edit.caret;
    }
    Commit(edit, ParseNumber(edit.text));
    return true;
  }
  if (clipboardKey) {
    if (key == 'V') {
      Paste(edit);
    } else if (Copy(edit) && key == 'X') {
      RemoveSelection(edit);
      Commit(edit, ParseNumber(edit.text));
    }
    return true;
  }
  if (IsMoveKey(key)) return MoveCaret(key, edit);
  return false;
}

// ---- Drawing

void CValueEditBox::RecordBoundaries(ControlDraw& painter, const std::string& text, int32_t right) {
  // One slot stays free for the boundary after the last character.
  const int32_t length = std::min<int32_t>(static_cast<int32_t>(text.size()), kBoundaryCount - 1);
  const int32_t font = GetFontCode();
  for (int32_t i = 0; i < length; ++i) {
    int32_t width = 0;
    int32_t height = 0;
    // Measures the rest of the text from character i, since the text is right-aligned. With right
    // = 100 and rests 16 and 8 wide, "12" gets the boundaries 84, 92 and 100.
    painter.MeasureLabel(text.c_str() + i, font, width, height);
    fBoundaries[i] = right - width;
  }
  fBoundaries[length] = right;
}

// Both branches record the boundaries, so a click on a box drawn without focus can still place the
// caret.
void CValueEditBox::Draw(ControlDraw& painter) {
  if (fOwner == nullptr) return;
  const std::string text = FormattedValue();
  painter.BeginBuffer();
  if (fOwner->IsEnabled() && fOwner->HasFocus()) {
    DrawEditing(painter, fRect, text);
  } else {
    DrawNormal(painter, fRect, text);
  }
  painter.EndBuffer();
}

void CValueEditBox::DrawEditing(ControlDraw& painter, CRect box, const std::string& text) {
  ColorRef background = 0;
  fOwner->GetBackgroundColor(background, painter);
  painter.FillRect(box, painter.BrightTextColor());
  CRect frame = box;
  painter.DrawButtonFrame(frame, fOwner->IsEnabled(), false, &background);
  box = CRect{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  // Has to precede the selection and caret below, which take their x positions from the
  // boundaries.
  RecordBoundaries(painter, text, box.right);
  const int32_t font = GetFontCode();
  painter.DrawText(text.c_str(), font, box, painter.Black(), kTextRight, false, 0, false);
  const int32_t length = static_cast<int32_t>(text.size());
  if (fAnchor >= 0 && fAnchor != fCaret) {
    // The stored positions can exceed the current text, so they are clamped before they index it.
    const int32_t start = std::clamp(std::min(fAnchor, fCaret), 0, length);
    const int32_t end = std::clamp(std::max(fAnchor, fCaret), 0, length);
    const CRect span{fBoundaries[start], box.top, fBoundaries[end], box.bottom};
    painter.FillRect(span, painter.RoleColor10());
    const std::string selected = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    painter.DrawText(selected.c_str(), font, span, painter.BrightTextColor(), kTextRight, false, 0, false);
  }
  if (fCaretVisible) {
    // One pixel left of the boundary, so the caret at the end of the text stays inside the box.
    const int32_t x = fBoundaries[std::clamp(fCaret, 0, length)] - 1;
    painter.DrawLine(CPoint{x, box.top}, CPoint{x, box.bottom - 1}, painter.Black());
  }
}

void CValueEditBox::DrawNormal(ControlDraw& painter, CRect box, const std::string& text) {
  box = CRect{box.left + 2, box.top + 2, box.right - 2, box.bottom - 3};
  RecordBoundaries(painter, text, box.right);
  painter.DrawText(text.c_str(), GetFontCode(), box, OwnerTextColour(*fOwner, painter), kTextRight,
                   false, 0, false);
  if (fOwner->IsEnabled() && fOwner->IsHovered()) {
    ColorRef background = 0;
    fOwner->GetBackgroundColor(background, painter);
    // Undoes the inset except for one pixel at the bottom: a bottom of 20 became 17 and gives 19
    // here.
    const CRect outline{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    painter.DrawFrame(outline, painter.Darken(background));
  }
}
