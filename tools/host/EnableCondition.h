// The enable condition of a filter's PiPL ('enbl'): the expression an editor evaluates
// to decide whether the filter may run on the current image.
//
//   expression := or
//   or         := and { "||" and }
//   and        := unary { "&&" unary }
//   unary      := "!" unary | "(" expression ")" | "in" "(" operand { "," operand } ")"
//               | operand [ ("==" | "!=" | "<" | "<=" | ">" | ">=") operand ]
//   operand    := name | integer | "true" | "false"
//
// `in (x, a, b, ...)` is true when x equals one of a, b, .... The names are the image
// facts (PSHOP_ImageMode, PSHOP_ImageDepth, PSHOP_NumTargetChannels,
// PSHOP_HasSelection, PSHOP_HasTransparency) and the mode constants (RGBMode,
// GrayScaleMode, Lab48Mode, ...). An unknown name or a malformed expression is an
// error, not a false: a module with a broken condition is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gm::filterhost {

struct CEnableFacts {
  int32_t imageMode = 3;
  int32_t depth = 8;
  int32_t targetChannels = 3;
  bool hasSelection = false;
  bool hasTransparency = false;
};

// False, with the reason, when the condition cannot be evaluated; else `enabled`.
bool EvaluateEnableCondition(std::string_view condition, const CEnableFacts& facts, bool& enabled,
                             std::string& error);

// The verdict of the PiPL's 'mode' bytes for an image mode: bit 15 - mode of the first
// two bytes read as a big-endian word.
bool ModeBytesAllow(const uint8_t* modes, size_t size, int32_t imageMode);

// The editor's name of an image mode ("RGB48Mode"), or a number for one it has none for.
std::string ImageModeName(int32_t imageMode);

}  // namespace gm::filterhost
