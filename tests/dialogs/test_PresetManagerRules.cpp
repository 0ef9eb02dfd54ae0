// The preset manager's rules without a window: the delete questions, the copied-count
// note, the rename check, safe file names, chosen folders and the copy plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/PresetManagerRules.h"

namespace {

// The result holds addresses into the vector passed in, so that vector must outlive it and must
// not grow meanwhile. Callers pass a named local, not a temporary.
std::vector<const std::string*> Pointers(const std::vector<std::string>& names) {
  std::vector<const std::string*> out;
  for (const std::string& name : names) out.push_back(&name);
  return out;
}

TEST(PresetManagerRules, TheDeleteQuestionNamesAtMostFourCheckedPresets) {
  const std::vector<std::string> six{"A", "B", "C", "D", "E", "F"};
  struct CCase {
    size_t count;
    const char* expected;
  };
  // One preset gets the short form without a list. Four are all named with no trailing dots, while
  // six stop after 'D' and add "...", so the dots appear only when names were left out.
  const CCase cases[] = {
      {1, "你确定要永久删除检查预设'A'?"},
      {2, "你确定要永久删除2 检查预设?\n\n'A'\n'B'"},
      {4, "你确定要永久删除4 检查预设?\n\n'A'\n'B'\n'C'\n'D'"},
      {6, "你确定要永久删除6 检查预设?\n\n'A'\n'B'\n'C'\n'D'\n..."},
  };
  for (const CCase& c : cases) {
    const std::vector<std::string> names(six.begin(), six.begin() + static_cast<std::ptrdiff_t>(c.count));
    EXPECT_EQ(MakeDeleteCheckedQuestion(Pointers(names)), c.expected) << c.count;
  }
  // Rows without a preset are counted but not named.
  const std::string b = "B";
  EXPECT_EQ(MakeDeleteCheckedQuestion({nullptr, &b}), "你确定要永久删除2 检查预设?\n\n'B'");
  // A single null row still takes the one-preset form, with nothing between the quotes.
  EXPECT_EQ(MakeDeleteCheckedQuestion({nullptr}), "你确定要永久删除检查预设''?");
  EXPECT_EQ(MakeDeleteSelectedQuestion("Soft skin"), "你确定要永久删除preset 'Soft skin'?");
}

TEST(PresetManagerRules, TheCopiedCountIsSingularForOneFile) {
  // Zero takes the plural; only exactly 1 drops the "s".
  EXPECT_EQ(MakeCopiedCountText(0), "0 files copied");
  EXPECT_EQ(MakeCopiedCountText(1), "1 file copied");
  EXPECT_EQ(MakeCopiedCountText(12), "12 files copied");
}

TEST(PresetManagerRules, ANameIsTakenByAnotherUserPresetWhateverItsLetterCase) {
  CPresetList presets(3);
  presets[0].SetName("默认");
  presets[0].SetFactory(true);
  presets[1].SetName("Soft Skin");
  presets[2].SetName("Landscape");
  struct CCase {
    const char* name;
    const CPreset* self;
    bool taken;
  };
  // The preset being renamed is recognised by its address, so "Soft Skin" is free for presets[1]
  // but taken for presets[2]. A trailing space makes a different name, as nothing is trimmed.
  const CCase cases[] = {
      {"soft skin", &presets[2], true},   {"SOFT SKIN", &presets[2], true},
      {"Soft Skin", &presets[1], false},  // its own name
      {"默认", &presets[2], false},        // a factory preset's name may be taken
      {"Soft Skin ", &presets[2], false}, {"Night", &presets[2], false},
  };
  for (const CCase& c : cases) EXPECT_EQ(IsPresetNameTaken(presets, c.self, c.name), c.taken) << c.name;
}

TEST(PresetManagerRules, OnlyPlainFileNamesAreSafe) {
  struct CCase {
    std::string name;
    bool safe;
  };
  // Device names count in any letter case and with an extension, but only as the whole part before
  // the dot: "NUL.xml" is refused and "console.xml" passes. The numbered ones start at 1, so
  // "com0.xml" passes too. Byte 0x5C is a backslash only when it stands alone, not as the second
  // half of a character.
  const CCase cases[] = {
      {"Portraits_Soft_skin.xml", true}, {"\xD7\x5C_x.xml", true},  // a double-byte character ending in 0x5C
      {"a.gms", true},                   {"", false},
      {".", false},                      {"..", false},
      {"..\\x.xml", false},              {"sub/x.xml", false},
      {"C:x.xml", false},                {"x?.xml", false},
      {"con", false},                    {"NUL.xml", false},
      {"Com1.xml", false},               {"lpt9", false},
      {"com0.xml", true},                {"console.xml", true},
      {std::string("a\x01.xml"), false},
  };
  for (const CCase& c : cases) EXPECT_EQ(IsSafeLeafName(c.name), c.safe) << c.name;
}

TEST(PresetManagerRules, AFolderTheCodePageCannotNameIsRefused) {
  EXPECT_TRUE(CanUseChosenFolder("C:\\Presets\\"));
  EXPECT_TRUE(CanUseChosenFolder("C:\\\xD4\xA4\xC9\xE8\\"));  // 预设
  // A question mark is what a conversion to the code page commonly leaves for a character it
  // lacks, and no Windows folder name can contain one.
  EXPECT_FALSE(CanUseChosenFolder("C:\\Caf?\\"));
  EXPECT_FALSE(CanUseChosenFolder(""));
}

TEST(PresetManagerRules, TheCopyPlanFindsCaseVariantsAndCopiesOntoThemselves) {
  // The last name makes a target of 11 + 250 + 4 = 265 characters, beyond the classic Windows
  // limit of 260.
  const std::vector<std::string> sources{
      "D:\\Import\\a.xml",        "D:\\Import\\New.xml", "C:\\Presets\\Own.xml",
      "D:\\Import\\..",           "D:\\Import\\con.xml",
      "D:\\Import\\" + std::string(250, 'x') + ".xml",
  };
  const std::vector<std::string> existing{"A.XML", "own.xml"};
  const std::vector<CPresetCopyStep> plan = PlanPresetCopy(sources, "c:\\presets\\", existing);
  ASSERT_EQ(plan.size(), 3u);  // "..", the device name and the overlong path are left out
  // The target keeps the letter case of the source name, although the existing file that it
  // matches is "A.XML".
  EXPECT_EQ(plan[0].target, "c:\\presets\\a.xml");
  EXPECT_TRUE(plan[0].targetExists);
  EXPECT_FALSE(plan[0].ontoItself);
  EXPECT_EQ(plan[1].target, "c:\\presets\\New.xml");
  EXPECT_FALSE(plan[1].targetExists);
  EXPECT_TRUE(plan[2].targetExists);
  EXPECT_TRUE(plan[2].ontoItself);
  // Only the first step causes this: the second meets no file, and the third meets just its own
  // source.
  EXPECT_TRUE(PlanReplacesFiles(plan));
  // A copy that meets only its own files asks nothing.
  EXPECT_FALSE(PlanReplacesFiles(PlanPresetCopy({"C:\\Presets\\Own.xml"}, "C:\\Presets", existing)));
}

}  // namespace
