// The painter that every control draws through. This is the part of it that the
// control tree and the window procedures use; the painter and its device
// implementation add the drawing operations, the colour roles and the themes.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/Geometry.h"

class CGenericControl;

class ControlDraw {
 public:
  explicit ControlDraw(CGenericControl* control) : fControl(control) {}
  ControlDraw(const ControlDraw&) = delete;
  ControlDraw& operator=(const ControlDraw&) = delete;
  virtual ~ControlDraw() = default;

  CGenericControl* GetControl() const { return fControl; }

  virtual ColorRef Black() = 0;
  // The colour of a role for the current theme.
  virtual void RoleColor(ColorRef& colour, int32_t role) = 0;
  virtual void FillRect(const CRect& rect, ColorRef colour) = 0;

 protected:
  CGenericControl* fControl;  // not owned; may be null
};

// Makes the painter for one paint of a control on a device context (an HDC on Windows).
// The painter module installs it; until one is installed, windows are validated
// without drawing.
using PainterFactory = std::unique_ptr<ControlDraw> (*)(CGenericControl* control, void* dc);
PainterFactory GetPainterFactory();
void SetPainterFactory(PainterFactory factory);
