// GBK-aware text helpers and the folder picker's contract.
#include <gtest/gtest.h>

#include <string>

#include "model/Utilities.h"

namespace {

// Feeds the path and text helpers byte strings in which the second byte of a GBK character equals
// an ASCII one, such as 0x5C for the backslash, so that a byte by byte scan gives a wrong answer.
// The folder picker test installs a fake through SetFolderPicker, then checks what BrowseForFolder
// passes to it and hands back. The installed picker is shared state, so that test puts the
// previous one back at the end.
TEST(GbkText, SeparatorsAreFoundOutsideDoubleByteCharacters) {
  struct Case {
    std::string text;
    bool endsWithSeparator;
    size_t lastSeparator;
  };
  const size_t npos = std::string::npos;
  // In the fifth row 0x5C at offset 4 belongs to the 0xD5 before it, so the last separator stays
  // at 2.
  const Case cases[] = {
      {"", false, npos},
      {"C:\\", true, 2},
      {"C:/", true, 2},
      {"C:\\a", false, 2},
      {"C:\\\xD5\x5C", false, 2},          // 誠
      {"\x9C\x5C\\", true, 2},             // 淺 then a backslash
      {"a\\\xD5\x5C\xD5\x5C", false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndsWithPathSeparator(c.text), c.endsWithSeparator) << c.text;
    EXPECT_EQ(FindLastPathSeparator(c.text), c.lastSeparator) << c.text;
  }
  EXPECT_EQ(GetFileNamePart("C:\\\xD5\x5C.xml"), "\xD5\x5C.xml");
}

TEST(GbkText, CaseFoldingTouchesAsciiLettersOnly) {
  // 0x57 is an ASCII W but a trail byte here, so it stays; the Z after it starts a new character
  // and folds.
  EXPECT_EQ(FoldAsciiCase("AbC\x8C\x57Z"), "abc\x8C\x57z");
  EXPECT_FALSE(EqualsIgnoringCase("\x8C\x57", "\x8C\x77"));  // 學 and 寃
  EXPECT_FALSE(EqualsIgnoringCase("\xEF\x4C", "\xEF\x6C"));  // 風 and 飈
  EXPECT_TRUE(EqualsIgnoringCase("Soft Skin", "soft skin"));
  // 0xC9 must rank as an unsigned byte; as a signed char it would be negative and sort before "a".
  EXPECT_LT(CompareIgnoringCase("a", "\xC9"), 0);
  EXPECT_TRUE(EndsWithIgnoringCase("x12.GMS", ".gms"));
  EXPECT_FALSE(EndsWithIgnoringCase("\x81Z", "z")) << "a trail byte is no letter";
}

TEST(GbkText, CuttingNeverSplitsACharacter) {
  // A limit of 3 falls between 0xC9 and 0xE8, so the whole character goes and 2 bytes remain.
  EXPECT_EQ(CutAtCharacterBoundary("ab\xC9\xE8", 3), "ab");
  EXPECT_EQ(CutAtCharacterBoundary("ab\xC9\xE8", 4), "ab\xC9\xE8");
  EXPECT_EQ(CutAtCharacterBoundary("abc", 2), "ab");
}

TEST(GbkText, SameFolderIgnoresOneTrailingSeparatorAndCase) {
  EXPECT_TRUE(IsSameFolder("C:\\A\\\xC9\xE8", "c:\\a\\\xC9\xE8\\"));
  // Stripping the final 0x5C as a separator would make these two different folders equal.
  EXPECT_FALSE(IsSameFolder("C:\\\xD5", "C:\\\xD5\x5C"));
}

// A folder listed with its trailing separator gives "C:\a\\b.xml", which the system
// reads as "C:\a\b.xml": a preset saved again must see its own file there.
TEST(GbkText, SamePathFoldsSeparatorsAndCase) {
  struct CCase {
    const char* a;
    const char* b;
    bool same;
  };
  const CCase cases[] = {
      {"C:\\Presets\\\\G_a.xml", "c:\\presets\\g_A.XML", true},
      {"C:/Presets/", "C:\\Presets", true},
      {"C:\\Presets\\\\", "C:\\Presets", true},
      {"\\\\server\\share", "\\server\\share", false},  // a network path keeps its two
      {"C:\\\xD5\x5C\\a", "C:\\\xD5\x5C\\\\a", true},    // a trail byte 0x5C is no separator
      {"C:\\\xD5\x5C", "C:\\\xD5", false},
      {"C:\\Presets\\A", "C:\\Presets", false},
  };
  for (const CCase& c : cases) EXPECT_EQ(IsSamePath(c.a, c.b), c.same) << c.a << " " << c.b;
  EXPECT_EQ(NormalisePath("C:/a//b/"), "C:\\a\\b");
}

class CFakePicker : public CFolderPicker {
 public:
  bool Pick(std::string& path, void*, const std::string& title) override {
    seenPath = path;
    seenTitle = title;
    // On refusal the path is left unwritten, which lets the test see that the caller's string
    // survives.
    if (!answer) return false;
    path = chosen;
    return true;
  }
  bool answer = true;
  std::string chosen;
  std::string seenPath;
  std::string seenTitle;
};

TEST(FolderPicker, ChosenFolderEndsInExactlyOneBackslash) {
  CFakePicker picker;
  CFolderPicker* previous = SetFolderPicker(&picker);
  struct Case {
    const char* chosen;
    const char* expected;
  };
  const Case cases[] = {{"C:\\", "C:\\"}, {"D:\\a", "D:\\a\\"}, {"D:\\\xD5\x5C", "D:\\\xD5\x5C\\"}};
  for (const Case& c : cases) {
    picker.chosen = c.chosen;
    std::string path = "start";
    ASSERT_TRUE(BrowseForFolder(path, nullptr, "Export"));
    EXPECT_EQ(path, c.expected);
    // A title gains a colon, while the null title further down arrives as an empty string without
    // one.
    EXPECT_EQ(picker.seenTitle, "Export:");
    EXPECT_EQ(picker.seenPath, "start");
  }
  picker.answer = false;
  std::string path = "kept";
  EXPECT_FALSE(BrowseForFolder(path, nullptr, nullptr));
  EXPECT_EQ(path, "kept");
  EXPECT_EQ(picker.seenTitle, "");
  SetFolderPicker(nullptr);
  EXPECT_FALSE(BrowseForFolder(path, nullptr, "x"));
  // The fake is a local object, so it must not stay installed after the test returns.
  SetFolderPicker(previous);
}

}  // namespace
