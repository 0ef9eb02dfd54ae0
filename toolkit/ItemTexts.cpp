/*
 * Folds A-Z to lower case, filters texts by a typed beginning and sorts them. The filter folds
 * both sides alike and returns the texts with their original case.
 */
#include "toolkit/ItemTexts.h"

#include <algorithm>

std::string LowerAscii(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::vector<std::string> TextsWithPrefix(const std::vector<std::string>& texts, const std::string& typed) {
  const std::string prefix = LowerAscii(typed);
  std::vector<std::string> matches;
  for (const std::string& text : texts) {
    // A text shorter than the prefix compares unequal; an empty prefix matches every text.
    if (LowerAscii(text.substr(0, prefix.size())) == prefix) matches.push_back(text);
  }
  return matches;
}

std::vector<std::string> SortedTexts(std::vector<std::string> texts) {
  // std::string compares as unsigned bytes, the order the user sees for GBK texts too.
  std::sort(texts.begin(), texts.end());
  return texts;
}
