// Runs of the real module with its filter window in the emulated host, driven by UI
// scripts as a user drives it, and what such a run leaves: the host's dump of the
// window, the settings files in the prefix, the images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "model/Geometry.h"

namespace gm::filterhost::e2e {

// The texts of dumps and scripts are UTF-8, whatever the build makes of narrow
// literals.
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
// A text in the script's double quotes.
std::string QuoteForScript(const std::string& text);
// The steps that wait for the filter window and click one of its buttons.
std::vector<std::string> ClickInWindow(const std::string& buttonText);

// One child window of a dump, in the dialog's client coordinates.
struct CDumpChild {
  std::string className;
  std::string text;  // UTF-8
  CRect rect;
  bool visible = false;
  bool enabled = false;
};

struct CWindowDump {
  std::string title;
  CRect window;  // on the screen
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  std::vector<CDumpChild> children;
  // The one visible child with the text; null when there is none or more than one.
  const CDumpChild* Find(const std::string& text) const;
};

bool ReadWindowDump(const std::string& path, CWindowDump& out);

// One line of a dump of the open popup menu (dump-menu): an item, a separator or a
// submenu item, at its depth (0 for the menu's own items, 1 for its submenus' items).
struct CMenuDumpItem {
  enum class EKind { kItem, kSeparator, kPopup } kind = EKind::kItem;
  int32_t depth = 0;
  int32_t id = 0;
  std::string label;     // UTF-8
  std::string shortcut;  // the text after the tab, UTF-8
  bool enabled = false;
  bool checked = false;  // an item's check mark; a submenu item's submenu shown
};

struct CMenuDump {
  std::vector<CMenuDumpItem> items;
  // The one item with the label; null when there is none or more than one.
  const CMenuDumpItem* Find(const std::string& label) const;
  // The lines as "LABEL\tSHORTCUT ID" for items, "-" for separators, "> LABEL" for
  // submenu items, each indented by two blanks a depth.
  std::vector<std::string> Lines() const;
};

bool ReadMenuDump(const std::string& path, CMenuDump& out);

// Writes the script (UTF-8 lines) and runs the real module with the window shown:
// --dialog --ui-script SCRIPT, then the arguments.
CHostRun RunWindow(const std::string& name, const std::vector<std::string>& script,
                   const std::vector<std::string>& args);

// PSNR in dB of two 8-bit rasters of the same shape over every sample.
double Psnr(const CRaster& a, const CRaster& b);

// The top-left corner at which the whole picture appears in a screenshot, colour for
// colour, or (-1, -1).
CPoint FindPicture(const CRaster& shot, const CRaster& picture);

}  // namespace gm::filterhost::e2e
