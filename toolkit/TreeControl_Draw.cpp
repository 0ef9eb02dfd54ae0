// CTreeControl: drawing the rows (or the sections and their cells), the separators, the
// fills of the selected and hot rows, the drawers' paints and the expand arrows.
#include <algorithm>

#include "toolkit/ControlDraw.h"
#include "toolkit/TreeControl.h"

// Both shapes are built around the centre of the rectangle, so its size affects only the position.
// In a rectangle from 0,0 to 16,16 the centre is 8,8: expanded gives the corners 4,6, 12,6 and
// 8,10, pointing down; collapsed gives 6,4, 6,12 and 10,8, pointing right.
void CTreeControl::DrawExpandArrow(ControlDraw& painter, const CRect& rect, bool expanded, ColorRef colour) {
  const int32_t cx = (rect.left + rect.right) / 2;
  const int32_t cy = (rect.top + rect.bottom) / 2;
  CPoint p[4];
  if (expanded) {
    p[0] = {cx - 4, cy - 2}, p[1] = {cx + 4, cy - 2}, p[2] = {cx, cy + 2};
  } else {
    p[0] = {cx - 2, cy - 4}, p[1] = {cx - 2, cy + 4}, p[2] = {cx + 2, cy};
  }
  // Repeating the first corner closes the outline, which DrawPolyline would otherwise leave open
  // on one side.
  p[3] = p[0];
  painter.DrawPolygon(p, 4, colour);
  painter.DrawPolyline(p, 4, colour);
}

void CTreeControl::DrawContent(ControlDraw& painter, int32_t x, int32_t y) {
  int32_t vw = 0;
  int32_t vh = 0;
  GetViewSize(vw, vh);
  DrawRows(painter, x, y, vw, vh);
}

void CTreeControl::DrawRows(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleWidth,
                            int32_t visibleHeight) {
  // The colours and the enabled state go into fPaint first, because the row, cell and separator
  // helpers read them from there instead of taking them as arguments.
  CPaintState& s = fPaint;
  GetBackgroundColor(s.background, painter);
  const ColorRef b = s.background;
  s.selectedFill = painter.Darken(painter.Darken(painter.Darken(painter.Darken(b))));
  s.hotFill = painter.Blend(painter.Darken(b), b, 0.3);
  s.upperLine = painter.Darken(b);
  s.lowerLine = painter.Lighten(b);
  s.enabled = IsEnabled();
  const ColorRef disabledText = painter.Darken(painter.DefaultColor());
  // A selected row swaps the text and shadow colours of a normal one. When the control is
  // disabled, all four take the same darkened colour.
  s.text = s.enabled ? painter.DefaultColor() : disabledText;
  s.shadow = s.enabled ? painter.BrightTextColor() : disabledText;
  s.selectedText = s.enabled ? painter.BrightTextColor() : disabledText;
  s.selectedShadow = s.enabled ? painter.DefaultColor() : disabledText;
  // UseDrawer calls BeginPaint only for drawers not yet in this list, so an entry left from an
  // earlier paint would lose its BeginPaint.
  s.drawers.clear();

  FillBackground(painter);
  // Changes to items only mark the rows stale, so they are brought up to date before either layout
  // reads them.
  RebuildRows();
  if (!fSectioned) {
    DrawNormalRows(painter, scrollX, scrollY, visibleHeight);
  } else {
    DrawSections(painter, scrollX, scrollY, visibleWidth, visibleHeight);
  }
  for (CTreeItemDrawer* drawer : s.drawers) drawer->EndPaint();
  s.drawers.clear();
}

void CTreeControl::UseDrawer(CTreeItemDrawer* drawer) {
  // Many items can share one drawer; the search keeps its BeginPaint and EndPaint to one pair per
  // paint.
  if (std::find(fPaint.drawers.begin(), fPaint.drawers.end(), drawer) != fPaint.drawers.end()) return;
  fPaint.drawers.push_back(drawer);
  drawer->BeginPaint();
}

void CTreeControl::DrawSeparator(ControlDraw& painter, int32_t y, int32_t width) {
  painter.DrawLine(CPoint{0, y}, CPoint{width - 1, y}, fPaint.upperLine);
  painter.DrawLine(CPoint{0, y + 1}, CPoint{width - 1, y + 1}, fPaint.lowerLine);
}

void CTreeControl::DrawItemBox(ControlDraw& painter, CTreeItem& item, const CRect& box) {
  // Selection wins over hot: an item that is both gets only the selected fill.
  const bool selected = &item == fSelected;
  if (selected) {
    painter.FillRect(box, fPaint.selectedFill);
  } else if (&item == fHot) {
    painter.FillRect(box, fPaint.hotFill);
  }
  // Without a drawer the item gets only its fill here; DrawNormalRows adds the text itself.
  if (item.drawer == nullptr) return;
  UseDrawer(item.drawer);
  const ColorRef text = selected ? fPaint.selectedText : fPaint.text;
  const ColorRef shadow = selected ? fPaint.selectedShadow : fPaint.shadow;
  item.drawer->Draw(*this, item, painter, box, text, shadow, painter.Lighten(text));
}

void CTreeControl::DrawNormalRows(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleHeight) {
  CRect client;
  GetClientRectAtOrigin(client);
  // Fills reach the wider of content and client area. With content 300, client 200 and scroll 50
  // the right edge is 250; with content 100 and no scroll it is 200.
  const int32_t right = std::max(GetContentWidth(), client.Width()) - scrollX;
  for (size_t i = 0; i < fRows.size(); ++i) {
    const CRow& row = fRows[i];
    // A row that only touches an edge of the view is skipped: one from 0 to 20 is not drawn at
    // scrollY 20.
    if (row.bottom <= scrollY || row.top >= scrollY + visibleHeight) continue;
    CTreeItem& item = *row.item;
    const CRect box{-scrollX, row.top - scrollY, right, row.bottom - scrollY};
    if (item.header && i > 0) DrawSeparator(painter, box.top, client.Width());
    DrawItemBox(painter, item, box);
    const bool selected = &item == fSelected;
    const ColorRef text = selected ? fPaint.selectedText : fPaint.text;
    if (item.drawer == nullptr) {
      const int32_t x = row.indent + row.depth * kIndent + 24 - scrollX;
      const int32_t textRight = GetContentWidth() - 4 - scrollX;
      const CRect line{x, box.top, textRight, box.top + kLineHeight};
      painter.DrawText(item.text.c_str(), GetItemTextStyle(item), line, text, kTextLeft, item.header && fPaint.enabled,
                       selected ? fPaint.selectedShadow : fPaint.shadow, false);
      if (!item.description.empty()) {
        const CRect below{x, box.top + kLineHeight, textRight, box.bottom};
        painter.DrawText(item.description.c_str(), kDescriptionFont, below, painter.Lighten(text), kTextLeft, false, 0,
                         true);
      }
    }
    if (item.GetChildCount() > 0) {
      // OnContentButtonUp tests this same span for a click on the arrow, so the two must change
      // together. The row's own indent shifts the text but not the arrow.
      const int32_t left = row.depth * kIndent - scrollX;
      DrawExpandArrow(painter, CRect{left, box.top, left + kIndent, box.bottom}, item.IsExpanded(), text);
    }
  }
}

void CTreeControl::DrawCells(ControlDraw& painter, const CTreeItem& parent, int32_t cellWidth, int32_t top,
                             int32_t height, int32_t scrollX, int32_t visibleWidth) {
  if (cellWidth <= 0 || height <= 0) return;
  for (int32_t i = 0; i < parent.GetChildCount(); ++i) {
    const int32_t left = i * cellWidth - scrollX;
    // Cells that are partly visible are drawn. With width 50, scrollX 120 and a view of 100, cells
    // 2 to 4 are drawn, at -20, 30 and 80.
    if (left >= visibleWidth || left + cellWidth <= 0) continue;
    CTreeItem& cell = *const_cast<CTreeItem&>(parent).GetChild(i);
    DrawItemBox(painter, cell, CRect{left, top, left + cellWidth, top + height});
  }
}

void CTreeControl::DrawSections(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleWidth,
                                int32_t visibleHeight) {
  if (!HasSections()) {
    // Without sections the root's children form a single band of cells, whose measures are at
    // index 0.
    if (!fCellWidths.empty()) {
      DrawCells(painter, fRoot, fCellWidths[0], -scrollY, fSectionHeights[0], scrollX, visibleWidth);
    }
    return;
  }
  CRect client;
  GetClientRectAtOrigin(client);
  for (size_t s = 0; s < fSectionTops.size(); ++s) {
    CTreeItem& section = *fRoot.GetChild(static_cast<int32_t>(s));
    const int32_t top = fSectionTops[s] - scrollY;
    // Stopping here relies on the section tops being in ascending order.
    if (top >= visibleHeight) break;
    // The headline and the cells are tested separately, since the cells can still be in view when
    // the headline has scrolled off the top. The headline ignores scrollX and stays at the left
    // edge.
    if (top + kLineHeight > 0) {
      if (s > 0) DrawSeparator(painter, top, client.Width());
      DrawExpandArrow(painter, CRect{0, top, kIndent, top + kLineHeight}, section.IsExpanded(), fPaint.text);
      const CRect text{24, top, client.Width(), top + kLineHeight};
      painter.DrawText(section.text.c_str(), GetItemTextStyle(section), text, fPaint.text, kTextLeft, fPaint.enabled,
                       fPaint.shadow, false);
    }
    if (section.IsExpanded()) {
      DrawCells(painter, section, fCellWidths[s], top + kLineHeight, fSectionHeights[s], scrollX, visibleWidth);
    }
  }
}
