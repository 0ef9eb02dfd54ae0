// The native window a control class asks for: one static record per control class.
#pragma once

#include <cstdint>

struct CWindowClassDesc {
  const char* className;
  uint32_t style;
  uint32_t exStyle;
  uint32_t reserved;
};

// The style bits of the three kinds of control window, spelled out here so that portable
// code can name them; the Windows backend checks them against the system headers.
inline constexpr uint32_t kButtonOwnerDrawStyle = 0x0000000B;  // BS_OWNERDRAW
inline constexpr uint32_t kStaticOwnerDrawStyle = 0x0000000D;  // SS_OWNERDRAW
inline constexpr uint32_t kEditMultiLineStyle = 0x00000004;    // ES_MULTILINE
inline constexpr uint32_t kEditWantReturnStyle = 0x00001000;   // ES_WANTRETURN
inline constexpr uint32_t kClientEdgeExStyle = 0x00000200;     // WS_EX_CLIENTEDGE

// An owner-drawn "BUTTON": buttons, views, trees, parameter controls, labels, static
// boxes and tab bars.
const CWindowClassDesc* OwnerDrawButtonClass();
// An owner-drawn "STATIC": parameter groups.
const CWindowClassDesc* OwnerDrawStaticClass();
// A real multi-line "EDIT" box that keeps Enter: text boxes and their edit boxes.
const CWindowClassDesc* EditBoxClass();
