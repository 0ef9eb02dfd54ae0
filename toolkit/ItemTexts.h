// The item texts of an editable drop-down: the prefix filter that follows what the user
// types, and the sort order. Texts are 8-bit (GBK for the Chinese ones): only the
// ASCII letters change case, so that no byte of a double-byte character is touched.
#pragma once

#include <string>
#include <vector>

// The text with A-Z lowered.
std::string LowerAscii(const std::string& text);
// The texts whose lowered beginning equals the lowered typed text, in their order.
std::vector<std::string> TextsWithPrefix(const std::vector<std::string>& texts, const std::string& typed);
// The texts in ascending byte order.
std::vector<std::string> SortedTexts(std::vector<std::string> texts);
