// CFilterParamGroup: drawing, one function per look, inside the painter's buffer.
#include "toolkit/ControlDraw.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/TreeControl.h"

void CFilterParamGroup::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  DrawContents(painter);
  painter.EndBuffer();
}

void CFilterParamGroup::DrawContents(ControlDraw& painter) {
  CRect client;
  GetClientRectAtOrigin(client);
  ColorRef background = 0;
  GetBackgroundColor(background, painter);
  switch (fGroupStyle) {
    case kStyleFlat: DrawFlat(painter, client, background); break;
    case kStyleEtched: DrawEtched(painter, client, background); break;
    default: DrawPanel(painter, client, background); break;
  }
}

void CFilterParamGroup::DrawCaption(ControlDraw& painter, const CRect& band, bool shadowed) {
  int32_t textLeft = band.left + 10;
  if (fCollapsible) {
    fArrowRect = CRect{band.left, band.top, band.left + band.Height(), band.bottom};
    // While a toggle is pending the arrow already shows the state to come.
    const bool showsExpanded = IsTogglePending() ? !fExpanded : fExpanded;
    CTreeControl::DrawExpandArrow(painter, fArrowRect, showsExpanded, IsEnabled() ? painter.TextColor() : painter.RoleColor3());
    textLeft = fArrowRect.right;
  }
  const int32_t font = fGroupStyle == kStyleEtched ? 4 : GetFontCode();
  const ColorRef colour = IsEnabled() ? painter.TextColor() : painter.RoleColor3();
  CRect text{textLeft, band.top, band.right, band.bottom};
  if (shadowed) text = CRect{text.left - 1, text.top - 1, text.right - 1, text.bottom - 1};
  painter.DrawText(GetText(), font, text, colour, kTextLeft, shadowed && IsEnabled(), painter.RoleColor2(),
                   false);
}

void CFilterParamGroup::DrawPanel(ControlDraw& painter, const CRect& client, ColorRef background) {
  const int32_t captionHeight = GetCaptionHeight();
  if (captionHeight == 0) {
    painter.FillRect(client, background);
    if (fGroupStyle == kStyleFramed) painter.DrawFrame(client, painter.DefaultColor());
    return;
  }
  const ColorRef bar = GetCaptionBarColour(painter);
  painter.DrawFrame(client, painter.Darken(bar));
  const CRect inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  painter.FillRect(inside, background);
  const CRect band{inside.left, inside.top, inside.right, client.top + captionHeight - (fExpanded ? 0 : 1)};
  painter.DrawLine(CPoint{band.left, band.top}, CPoint{band.right - 1, band.top},
                   painter.Blend(bar, painter.Lighten(bar), 0.5));
  painter.FillRect(CRect{band.left, band.top + 1, band.right, band.bottom}, bar);
  DrawCaption(painter, band, false);
}

void CFilterParamGroup::DrawFlat(ControlDraw& painter, const CRect& client, ColorRef background) {
  painter.FillRect(client, background);
  const int32_t captionHeight = GetCaptionHeight();
  if (captionHeight > 0) {
    const CRect band{client.left, client.top, client.right, client.top + captionHeight};
    ColorRef parentBackground = background;
    if (GetParent() != nullptr) GetParent()->GetBackgroundColor(parentBackground, painter);
    painter.FillRect(band, parentBackground);
    DrawCaption(painter, band, true);
  }
  if (fExpanded) {
    CRect frame = client;
    painter.DrawButtonFrame(frame, IsEnabled(), false, &background);
  }
}

void CFilterParamGroup::DrawEtched(ControlDraw& painter, const CRect& client, ColorRef background) {
  painter.FillRect(client, background);
  const int32_t captionHeight = GetCaptionHeight();
  if (captionHeight > 0) {
    const CRect band{client.left + 10, client.top, client.right, client.top + captionHeight};
    DrawCaption(painter, band, true);
    // An etched line pair under the caption.
    const int32_t y = band.bottom - 2;
    if (fExpanded) painter.DrawLine(CPoint{band.left, y}, CPoint{band.right - 1, y}, painter.Darken(background));
    painter.DrawLine(CPoint{band.left, y + 1}, CPoint{band.right - 1, y + 1}, painter.Lighten(background));
  }
  if (fFramed) painter.DrawFrame(client, painter.Darken(painter.Darken(painter.RoleColor10())));
}
