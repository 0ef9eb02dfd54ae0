/*
 * Paints the caption label and the bitmap area, and copies a text entry's content into a caller's
 * buffer. Both paint routines draw between BeginBuffer and EndBuffer, into the rectangle that
 * FillBackground hands back. The text entry paints nothing here; its CopyTextToBuffer has an
 * effect only after BindBuffer has named a buffer.
 */
#include "toolkit/SimpleControls.h"

#include "toolkit/ControlDraw.h"

// ---- CFilterLabel

CFilterLabel::CFilterLabel(CGenericControl* parent, const char* text) : CGenericControl(parent, text) {
  SetHeight(kHeight);
  SetToolTip(text);
}

void CFilterLabel::SetText(const char* text) {
  CGenericControl::SetText(text);
  Invalidate(false, false);
}

void CFilterLabel::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  CRect client = FillBackground(painter);
  const ColorRef colour = IsEnabled() ? painter.TextColor() : painter.RoleColor3();
  painter.DrawText(GetText(), GetFontCode(), client, colour, kTextLeft, false, 0, fWordWrap);
  painter.EndBuffer();
}

// ---- CStaticBox

CStaticBox::CStaticBox(CGenericControl* parent, const char* text) : CGenericControl(parent, text) {
  SetToolTip(text);
}

void CStaticBox::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  CRect client = FillBackground(painter);
  if (fBitmapId != 0) painter.DrawBitmap(client, fBitmapId);
  painter.EndBuffer();
}

// ---- CTextBox

int32_t CTextBox::GetWindowTextInto(char* buffer, int32_t count) { return ReadWindowText(buffer, count); }

// Keeps the pointer only, so the buffer must outlive its last copy; binding null turns copying
// off.
void CTextBox::BindBuffer(char* buffer, int32_t size) {
  fBuffer = buffer;
  fBufferSize = size;
}

void CTextBox::CopyTextToBuffer() {
  if (fBuffer == nullptr || fBufferSize < 2) return;
  // With a size of 10 the count is 9, which leaves 8 bytes of text and the terminator.
  GetWindowTextInto(fBuffer, fBufferSize - 1);
}
