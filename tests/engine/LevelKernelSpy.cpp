/*
 * Turns recorded calls into one comparable line, such as "Classify:0 SmoothLuma1:2".
 */
#include "engine/LevelKernelSpy.h"

std::string ToString(const std::vector<CKernelCall>& calls) {
  std::string text;
  for (const CKernelCall& call : calls) {
    if (!text.empty()) text += ' ';
    text += call.what + ':' + std::to_string(call.level);
  }
  return text;
}
