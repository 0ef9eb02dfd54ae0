// Text conversion and whole-file access for the Windows layer of filterhost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::filterhost {

std::wstring Utf8ToWide(const std::string& text);
// Text in a code page to UTF-16; false when `strict` and a byte sequence is not valid in it.
bool CodePageToWide(const std::string& text, uint32_t codePage, bool strict, std::wstring& out);
// UTF-16 in a code page; false when a character has no representation there.
bool WideToCodePage(const std::wstring& text, uint32_t codePage, std::string& out);
std::string WideToUtf8(const std::wstring& text);
// A text of a window or menu (in the code page) in UTF-8 for a dump, in double quotes
// with " and \ escaped as the UI scripts write them, line breaks as blanks.
std::string QuotedUtf8(const std::string& text, uint32_t codePage);
// The path in the ANSI code page; false when a character has no representation there.
bool WideToAnsi(const std::wstring& text, std::string& out);

bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& out, std::string& error);
// Writes through a temporary file beside the target, so a failed write leaves what
// was there before.
bool WriteFileBytes(const std::wstring& path, const void* data, size_t size, std::string& error);

// Moves a finished temporary file over the target; on failure the temporary is
// deleted and the target left as it was.
bool ReplaceWithTemporary(const std::wstring& temporary, const std::wstring& path, std::string& error);
// The temporary file that a write of `path` goes through.
std::wstring TemporaryFor(const std::wstring& path);

// Whether a file can be made at `path`: a file beside it is created and removed again.
bool CanWrite(const std::wstring& path, std::string& error);

// The last Windows error in plain words (the system's own texts follow the locale).
std::string LastErrorText();

}  // namespace gm::filterhost
