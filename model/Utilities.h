// Small helpers shared by the settings files and the preset manager: GBK-aware text
// handling of paths and names, and the folder picker.
//
// Texts are 8-bit GBK: a byte from 0x81 to 0xFE leads a two-byte character whose
// second byte may be any byte from 0x40 on, a backslash (0x5C) and ASCII letters
// included. Every test for a separator or a letter therefore walks the text from its
// start and steps over the second byte of each double-byte character.
// [host thread]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whether the byte leads a double-byte character.
bool IsGbkLeadByte(char c);
// Whether a character starts at the position (the end of the text counts).
bool IsCharacterBoundary(std::string_view text, size_t position);
// Whether the last character is "\" or "/".
bool EndsWithPathSeparator(std::string_view text);
// The position of the last "\" or "/" character, or npos.
size_t FindLastPathSeparator(std::string_view text);
// The text after the last separator (the whole text without one).
std::string_view GetFileNamePart(std::string_view text);
// Joins a component the way every path of the settings files is built: a backslash
// first unless the path is empty or already ends in a separator.
void AppendPathC(std::string& path, std::string_view component);

// The text with its ASCII letters in lower case; other bytes, and the second byte of
// every double-byte character, stay.
std::string FoldAsciiCase(std::string_view text);
// Comparisons of folded texts: equality, and byte order (negative, 0, positive).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
int CompareIgnoringCase(std::string_view a, std::string_view b);
// Whether the text ends in the suffix, letters compared without case, and the suffix
// starts at a character of the text.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
// The longest start of the text within the byte limit that does not split a
// double-byte character.
std::string_view CutAtCharacterBoundary(std::string_view text, size_t maxBytes);
// Whether two folder paths name the same folder: letters without case, one trailing
// separator ignored.
bool IsSameFolder(std::string_view a, std::string_view b);
// A path in one form for comparisons: "/" as "\", a run of separators as one (but
// for the two that start a network path), no trailing separator. The system reads
// "C:\a\\b.xml" as "C:\a\b.xml", and a folder listing joins a folder that ends in
// a separator with one more.
std::string NormalisePath(std::string_view path);
// Whether two paths name the same file: normalised, letters without case.
bool IsSamePath(std::string_view a, std::string_view b);

// The folder picker of the platform.
class CFolderPicker {
 public:
  virtual ~CFolderPicker() = default;
  // Shows the folder browser owned by the window (a platform window handle, or null)
  // with the title (none when empty), preselecting the path when it is not empty.
  // True with the chosen folder's file-system path when the user confirmed a folder
  // that has one; otherwise false and the path stays.
  virtual bool Pick(std::string& path, void* ownerWindow, const std::string& title) = 0;
};

// The installed picker, or null; the module installs the Windows one.
CFolderPicker* GetFolderPicker();
CFolderPicker* SetFolderPicker(CFolderPicker* picker);

// A chosen folder as the preset manager keeps it: ending in exactly one backslash.
std::string FinishChosenFolder(std::string_view folder);
// Lets the user choose a folder. The owner is the top-level window of the control that
// asks; the title, when given, is shown followed by ":". True with the chosen folder
// (ending in a backslash) in the path; false when the user cancelled, chose a folder
// outside the file system or no picker is installed, and the path then stays.
bool BrowseForFolder(std::string& path, void* ownerWindow, const char* title);
