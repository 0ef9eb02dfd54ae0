// The filter window's right-click menus: one provider class for each kind of control
// that offers a menu (the level sliders, the reduction sliders, the preview tab bar and
// the image view), each registered under its own class name and shared by every
// control of that kind. The items carry the window's command ids; their shortcut texts
// only name the keys, which the window handles itself. Which item is enabled or
// checked is the showing control's answer. [host thread]
#pragma once

#include "toolkit/ContextMenu.h"

// The registry names the controls ask for.
inline constexpr const char* kLevelSliderMenuName = "C1239ContextMenuProvider";
inline constexpr const char* kReductionSliderMenuName = "C1240ContextMenuProvider";
inline constexpr const char* kPreviewTabMenuName = "C1255ContextMenuProvider";
inline constexpr const char* kImageViewMenuName = "C1259ContextMenuProvider";

// Sliders of plain values: the noise levels, detail protection, sharpening, contrast.
class C1239ContextMenuProvider : public CContextMenuProvider {
 public:
  // The provider registered under the name, made when there is none; one reference
  // more, which the control that keeps it releases.
  static CContextMenuProvider* Acquire(const char* registryName);
  void FillMenu(CContextMenu& menu) override;
};

// Percent sliders (the reductions): no "Set to zero (0)", and a shorter bracketing
// submenu.
class C1240ContextMenuProvider : public CContextMenuProvider {
 public:
  static CContextMenuProvider* Acquire(const char* registryName);
  void FillMenu(CContextMenu& menu) override;
};

// The preview tab bar: adding, closing and moving between previews, and bracketing.
class C1255ContextMenuProvider : public CContextMenuProvider {
 public:
  static CContextMenuProvider* Acquire(const char* registryName);
  void FillMenu(CContextMenu& menu) override;
};

// The image view: the zoom steps and levels, and the split modes.
class C1259ContextMenuProvider : public CContextMenuProvider {
 public:
  static CContextMenuProvider* Acquire(const char* registryName);
  void FillMenu(CContextMenu& menu) override;
};
