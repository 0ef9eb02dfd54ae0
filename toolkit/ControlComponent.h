// Components: windowless parts that live inside an owner control. The owner draws them
// in its own painter, hit-tests them and feeds them its mouse and key events; a
// component never outlives its owner. Rectangles are in the owner's client
// coordinates. [UI thread]
//
// Only the hooks some component answers are here: the owner forwards presses, drags,
// releases, cursor requests and keys.
#pragma once

#include <cstdint>

#include "toolkit/Geometry.h"

class CGenericControl;
class CValueHolder;
class ControlDraw;

class CControlComponent {
 public:
  explicit CControlComponent(CGenericControl* owner) : fOwner(owner) {}
  CControlComponent(const CControlComponent&) = delete;
  CControlComponent& operator=(const CControlComponent&) = delete;
  virtual ~CControlComponent() = default;

  virtual const CRect* GetRect() const { return &fRect; }
  virtual void SetRect(const CRect& rect) { fRect = rect; }
  // The rectangle moved by the origin of the owner's client rectangle: where the
  // component lies in the owner window's client area.
  virtual void GetRectInWindow(CRect& rect) const;
  virtual void Draw(ControlDraw& /*painter*/) {}
  virtual void OnLeftButtonUp(CPoint /*point*/) {}
  virtual void OnLeftButtonDown(CPoint /*point*/) {}
  virtual void OnMouseDrag(CPoint /*point*/) {}
  // True when the component set the cursor.
  virtual bool OnSetCursor(CPoint /*point*/) { return false; }
  // True when the component handled the key.
  virtual bool OnKeyDown(int32_t /*key*/) { return false; }
  // Inside GetRectInWindow, edges included.
  virtual bool ContainsPoint(CPoint point) const;
  bool GetFlag() const { return fFlag; }
  void SetFlag(bool flag) { fFlag = flag; }
  // The owner's text, or none (empty) without an owner.
  virtual const char* GetText() const;
  // The owner's text alignment, 0 without an owner.
  virtual int32_t GetAlignment() const;
  // The owner's font code, 0 without an owner.
  virtual int32_t GetFontCode() const;
  CGenericControl* GetOwner() const { return fOwner; }

 protected:
  bool fFlag = false;
  CRect fRect;
  CGenericControl* fOwner;  // not owned; owns this component
};

// A component that reads and writes its number through a holder.
class CValueComponent : public CControlComponent {
 public:
  CValueComponent(CGenericControl* owner, CValueHolder* holder)
      : CControlComponent(owner), fHolder(holder) {}

  CValueHolder* GetHolder() const { return fHolder; }
  void SetHolder(CValueHolder* holder) { fHolder = holder; }
  // The holder's value (0 without one).
  virtual int32_t GetValue() const;
  virtual void SetValue(int32_t value);

 protected:
  CValueHolder* fHolder;  // not owned
};

// The state of an owner the components draw by: enabled, hovered, pressed, focused.
struct COwnerLook {
  bool enabled = false;
  bool hovered = false;
  bool pressed = false;
  bool focused = false;
};
COwnerLook LookOf(CGenericControl& owner);
// The text colour of a component's owner: the painter's text colour, lightened while
// the owner is hovered, role colour 3 while it is disabled.
ColorRef OwnerTextColour(CGenericControl& owner, ControlDraw& painter);
