// Preset files: the text, the file names, the ids, the listing, and saving, renaming,
// deleting and importing presets without losing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PresetFile.h"
#include "model/PresetList.h"
#include "model/XmlText.h"
#include "tests/model/FileFixtures.h"

namespace {

using fixtures::kOldSettingsPath;
using fixtures::kSelector;
using fixtures::kSettingsPath;

// Fixture for preset files. Save goes through mPresets and mContext and leaves its file in mFiles,
// so a test can check the list and the folder separately, or load the folder into a second list to
// see what was really written.
class PresetFilesTest : public fixtures::CFilesTest {
 protected:
  // Always includes an output option next to the reduction, so each saved preset also exercises
  // the rule that output options stay out of preset files.
  static CValueDataList Values(int32_t reduction) {
    CValueDataList values;
    values.Add(CValueData(fixtures::kReduction, reduction));
    values.Add(CValueData(fixtures::kOutput, 2));
    return values;
  }
  // Returns nullptr when the file cannot be written. Tests that save again copy the path or id out
  // of the result first, because the next save changes the list it came from.
  CPreset* Save(const std::string& name, const std::string& group, int32_t reduction = 50) {
    return SaveUserPreset(mPresets, name, group, "", Values(reduction), mContext);
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> paths;
    ListPresetFiles(paths, kSettingsPath);
    return paths;
  }

  CPresetList mPresets;
};

TEST_F(PresetFilesTest, TextRoundTripsHeaderAndValuesAndLeavesOutTheOutputOptions) {
  // The description holds the end mark of a CDATA section and a tag shaped like a stored value.
  // Both must come back as plain text, neither cutting the description short nor being read as a
  // parameter.
  CPreset preset(nullptr, "Soft skin", "\xC8\xCB\xCF\xF1", "a ]]> <gms:VM_1937012299>", Values(70));
  preset.SetId(1234);
  std::string text;
  WritePresetText(preset, text, mContext, CValueFlags::kPresetFile);
  // rfind with position 0 matches only at the very start, so nothing may precede the root element.
  EXPECT_EQ(text.rfind("<rdf:RDF xmlns:rdf=", 0), 0u);
  EXPECT_NE(text.find("<gms:ID>1234</gms:ID>\r\n<gms:\xC3\xFB\xB3\xC6><![CDATA[Soft skin]]>"),
            std::string::npos);
  EXPECT_NE(text.find(std::string(kFilterNamespace)), std::string::npos);
  EXPECT_EQ(text.find("VM_" + std::to_string(fixtures::kOutput)), std::string::npos);
  EXPECT_TRUE(text.ends_with("</rdf:Document></rdf:RDF>"));

  CPreset read;
  ASSERT_TRUE(ReadPresetText(read, text, mContext));
  EXPECT_EQ(read.GetId(), 1234);
  EXPECT_EQ(read.GetName(), "Soft skin");
  EXPECT_EQ(read.GetGroup(), "\xC8\xCB\xCF\xF1");
  EXPECT_EQ(read.GetDescription(), "a ]]> <gms:VM_1937012299>");
  // Two values went in and one comes back: the reduction of 70. The output option was dropped on
  // writing.
  ASSERT_EQ(read.GetCount(), 1u);
  EXPECT_EQ(read[0].GetValue(), 70);
}

TEST_F(PresetFilesTest, SelectorValueBecomesTheWrittenId) {
  CPreset preset(nullptr, "n", "g", "", Values(1));
  // A selector among the values overrides the preset's own id in the ID element and is written as
  // the decimal number of the character constant.
  preset.Add(CValueData(kSelector, 'setB'));
  std::string text;
  WritePresetText(preset, text, mContext, CValueFlags::kPresetFile);
  EXPECT_NE(text.find("<gms:ID>" + std::to_string('setB') + "</gms:ID>"), std::string::npos);
}

TEST_F(PresetFilesTest, TextWithoutKnownValuesIsNoPresetAndChangesNothing) {
  CPreset preset(nullptr, "keep", "", "", Values(1));
  preset.SetId(7);
  // The fragment has an id but no known parameter. The reader must find that out before it touches
  // the preset, or the id would already be 9 when it returns false.
  EXPECT_FALSE(ReadPresetText(preset, "<gms:ID>9</gms:ID><gms:VM_1>x</gms:VM_1>", mContext));
  EXPECT_EQ(preset.GetId(), 7);
  EXPECT_EQ(preset.GetName(), "keep");
}

TEST_F(PresetFilesTest, FileNamesReplaceEveryOtherByte) {
  // Each expected name is group, underscore, name, then the number if it is above 1. Bytes other
  // than ASCII letters and digits turn into underscores, so four group bytes, the separator and
  // two name bytes give seven. In the last case the dots and the backslash are replaced too, so a
  // name cannot lead into another folder.
  struct Case {
    const char* group;
    const char* name;
    int32_t number;
    const char* expected;
  };
  const Case cases[] = {
      {"Portraits", "Soft skin", 1, "Portraits_Soft_skin.xml"},
      {"\xC8\xCB\xCF\xF1", "\xC8\xED", 1, "_______.xml"},
      {"a.b", "..\\c", 3, "a_b____c_3.xml"},
  };
  for (const Case& c : cases) {
    CPreset preset(nullptr, c.name, c.group, "", CValueDataList());
    EXPECT_EQ(MakePresetFileName(preset, c.number), c.expected);
  }
}

TEST_F(PresetFilesTest, IdsComeFromTheFileOrAreFresh) {
  struct Case {
    const char* file;
    int32_t id;  // 0: fresh
  };
  // Digits count only in .gms names, in either letter case. An xml name or one without digits gets
  // a fresh id, and a number too large for int32_t is held at 0x7FFFFFFF instead of wrapping
  // round.
  const Case cases[] = {{"preset123.gms", 123}, {"PRESET45.GMS", 45}, {"preset123.xml", 0},
                        {"preset.gms", 0},      {"a99999999999.gms", 0x7FFFFFFF}};
  for (const Case& c : cases) {
    CPreset preset;
    preset.SetFilePath(kSettingsPath + "\\" + c.file);
    const int32_t id = PresetIdFromFileName(preset);
    if (c.id != 0) {
      EXPECT_EQ(id, c.id) << c.file;
    } else {
      // Fresh ids lie far above the small numbers taken from file names in this table.
      EXPECT_GT(id, 1'700'000'000) << c.file;
    }
  }
}

TEST_F(PresetFilesTest, SavedPresetIsListedAndLoadedAgain) {
  CPreset* saved = Save("Soft skin", "Portraits", 42);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetFilePath(), kSettingsPath + "\\Portraits_Soft_skin.xml");
  // Loading into an empty list shows that name, id and value survive in the file alone.
  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].GetName(), "Soft skin");
  EXPECT_EQ(loaded[0].GetId(), saved->GetId());
  EXPECT_EQ(FindValueDataById(loaded[0], fixtures::kReduction)->GetValue(), 42);
}

TEST_F(PresetFilesTest, ListingLeavesOutSettingsFilesAndNonPresetsAndSorts) {
  // Saved in the order b, a, so the sorted result cannot come from the order of creation.
  ASSERT_NE(Save("b", "G"), nullptr);
  ASSERT_NE(Save("a", "G"), nullptr);
  // The same valid preset text goes under each of the next names, so only the file name can decide
  // what the listing leaves out. The whole name has to match: My_LastUsed.xml stays, while
  // LastUsed.xml and Last Used.gms go.
  std::string preset = mFiles.Get(kSettingsPath + "\\G_a.xml");
  mFiles.Put(kSettingsPath + "\\" + fixtures::kPreferencesGbk + ".xml", preset);
  mFiles.Put(kSettingsPath + "\\LastUsed.xml", preset);
  mFiles.Put(kSettingsPath + "\\Last Used.gms", preset);
  mFiles.Put(kSettingsPath + "\\My_LastUsed.xml", preset);
  mFiles.Put(kSettingsPath + "\\A1.gms", preset);
  // The listing does not look inside files, so this one is listed; loading is what drops it.
  mFiles.Put(kSettingsPath + "\\foreign.xml", "<html></html>");
  EXPECT_EQ(Listed(), (std::vector<std::string>{
                          kSettingsPath + "\\A1.gms", kSettingsPath + "\\foreign.xml",
                          kSettingsPath + "\\G_a.xml", kSettingsPath + "\\G_b.xml",
                          kSettingsPath + "\\My_LastUsed.xml"}));
  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  // Five files are listed and one is no preset. A1.gms and My_LastUsed.xml are copies of G_a.xml
  // with the same name and id, yet each is loaded as a preset of its own.
  EXPECT_EQ(loaded.size(), 4u) << "the foreign file is no preset";
}

TEST_F(PresetFilesTest, TwoChineseNamesOfOneLengthKeepTwoFiles) {
  CPreset* first = Save("\xC8\xED\xC3\xC0", "\xC8\xCB\xCF\xF1", 10);  // 柔美
  ASSERT_NE(first, nullptr);
  // Copied before the second save, which changes the list that first points into.
  const std::string firstPath = first->GetFilePath();
  CPreset* second = Save("\xC7\xE5\xC1\xC1", "\xC8\xCB\xCF\xF1", 20);  // 清亮
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetFilePath(), firstPath);
  // Four group bytes, the separator and four name bytes make nine underscores for both presets.
  // The file already there belongs to a preset of another name, so the second one moves on to
  // number 2 instead of overwriting it.
  EXPECT_EQ(firstPath, kSettingsPath + "\\" + std::string(9, '_') + ".xml");
  EXPECT_EQ(second->GetFilePath(), kSettingsPath + "\\" + std::string(9, '_') + "_2.xml");
  // Saving the first again replaces only its own file.
  ASSERT_NE(Save("\xC8\xED\xC3\xC0", "\xC8\xCB\xCF\xF1", 11), nullptr);
  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  ASSERT_EQ(loaded.size(), 2u);
  // The listing is sorted and a dot comes before an underscore, so the file without a number loads
  // first.
  EXPECT_EQ(loaded[0].GetName(), "\xC8\xED\xC3\xC0");
  EXPECT_EQ(FindValueDataById(loaded[0], fixtures::kReduction)->GetValue(), 11);
  EXPECT_EQ(loaded[1].GetName(), "\xC7\xE5\xC1\xC1");
}

TEST_F(PresetFilesTest, SavingAnExistingNameInAnotherCaseReplacesItButNeverAFactoryPreset) {
  CPreset factory(nullptr, "Soft", "F", "", Values(1));
  factory.SetFactory(true);
  factory.SetId('setA');
  mPresets.push_back(factory);
  CPreset* saved = Save("soft skin", "P");
  ASSERT_NE(saved, nullptr);
  // Kept for the comparison below: replacing a preset gives it a new id.
  const int32_t firstId = saved->GetId();
  CPreset* again = Save("SOFT SKIN", "P", 60);
  ASSERT_NE(again, nullptr);
  // The factory preset and one user preset: names that differ only in ASCII case are the same
  // preset, and the latest spelling is kept.
  EXPECT_EQ(mPresets.size(), 2u);
  EXPECT_NE(again->GetId(), firstId);
  EXPECT_EQ(mPresets[1].GetName(), "SOFT SKIN");
  // Matches the factory preset's name exactly, but a factory preset is not replaced, so the user
  // preset is added as a third entry.
  EXPECT_NE(Save("Soft", "P"), nullptr);
  EXPECT_EQ(mPresets.size(), 3u);
  EXPECT_TRUE(mPresets[0].IsFactory());
  // GBK letters are not ASCII letters: 學 (8C 57) and 寃 (8C 77) are two names.
  ASSERT_NE(Save("\x8C\x57", "P"), nullptr);
  // The second bytes, 57 and 77, are W and w in ASCII. Ignoring case byte by byte would merge the
  // two names and leave the count at 4.
  ASSERT_NE(Save("\x8C\x77", "P"), nullptr);
  EXPECT_EQ(mPresets.size(), 5u);
}

TEST_F(PresetFilesTest, FailedSaveReportsAndKeepsListAndFile) {
  ASSERT_NE(Save("n", "G", 10), nullptr);
  const std::string before = mFiles.Get(kSettingsPath + "\\G_n.xml");
  mFiles.SetFailWrites(true);
  // Once for an existing name and once for a new one: the list may change only after the write has
  // succeeded, so the old value 10 stays and no entry is added.
  EXPECT_EQ(Save("n", "G", 20), nullptr);
  EXPECT_EQ(Save("other", "G", 20), nullptr);
  EXPECT_EQ(mPresets.size(), 1u);
  EXPECT_EQ(FindValueDataById(mPresets[0], fixtures::kReduction)->GetValue(), 10);
  EXPECT_EQ(mFiles.Get(kSettingsPath + "\\G_n.xml"), before);
  // Renaming follows the same order. The old file is removed only once the new one is written, so
  // a failure leaves name and file as they were.
  EXPECT_FALSE(RenamePreset(mPresets[0], "renamed", mContext));
  EXPECT_EQ(mPresets[0].GetName(), "n");
  EXPECT_TRUE(mFiles.HasFile(kSettingsPath + "\\G_n.xml"));
}

TEST_F(PresetFilesTest, NewFileNameRemovesTheOldFileAfterWriting) {
  ASSERT_NE(Save("n", "G"), nullptr);
  // Same name in another group: this replaces the preset, and since the group is part of the file
  // name, G_n.xml has to go once H_n.xml exists.
  ASSERT_NE(Save("n", "H"), nullptr);
  EXPECT_FALSE(mFiles.HasFile(kSettingsPath + "\\G_n.xml"));
  EXPECT_TRUE(mFiles.HasFile(kSettingsPath + "\\H_n.xml"));
  ASSERT_TRUE(RenamePreset(mPresets[0], "m", mContext));
  EXPECT_FALSE(mFiles.HasFile(kSettingsPath + "\\H_n.xml"));
  EXPECT_EQ(mPresets[0].GetFilePath(), kSettingsPath + "\\H_m.xml");
  // The description is not part of the file name, so this rewrites H_m.xml in place.
  ASSERT_TRUE(DescribePreset(mPresets[0], "text", mContext));
  // One file after a move, a rename and a new description: no step leaves an old copy behind.
  EXPECT_EQ(Listed().size(), 1u);
  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  EXPECT_EQ(loaded.at(0).GetDescription(), "text");
}

TEST_F(PresetFilesTest, DuplicateIdsAreMadeUniqueAndDeletingTakesOnlyItsOwnFile) {
  ASSERT_NE(Save("n", "G"), nullptr);
  // A copy of the file made outside the filter, sorting first.
  mFiles.Put(kSettingsPath + "\\G_n - Copy.xml", mFiles.Get(kSettingsPath + "\\G_n.xml"));
  mContext.reservedIds = {'setA'};
  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  ASSERT_EQ(loaded.size(), 2u);
  // Both files hold the same id, so loading has to give one of them another.
  EXPECT_NE(loaded[0].GetId(), loaded[1].GetId());
  // A space sorts before a dot, so entry 0 is the copy and entry 1 is G_n.xml. Deletion goes by
  // the preset's own path; going by name would not tell the two apart.
  ASSERT_TRUE(DeletePreset(loaded, loaded[1]));
  EXPECT_TRUE(mFiles.HasFile(kSettingsPath + "\\G_n - Copy.xml"));
  EXPECT_FALSE(mFiles.HasFile(kSettingsPath + "\\G_n.xml"));
  // A preset that is not an entry of the list is refused.
  CPreset outside;
  EXPECT_FALSE(DeletePreset(loaded, outside));
}

TEST_F(PresetFilesTest, DeletingAGroupRemovesEveryPresetOfItOnly) {
  ASSERT_NE(Save("a", "G"), nullptr);
  ASSERT_NE(Save("b", "G"), nullptr);
  ASSERT_NE(Save("c", "H"), nullptr);
  EXPECT_TRUE(DeletePresetsOfGroup(mPresets, "G"));
  ASSERT_EQ(mPresets.size(), 1u);
  EXPECT_EQ(mPresets[0].GetName(), "c");
  EXPECT_EQ(Listed(), (std::vector<std::string>{kSettingsPath + "\\H_c.xml"}));
  // Only group H is left, so nothing matches and the call reports false.
  EXPECT_FALSE(DeletePresetsOfGroup(mPresets, "g"));
}

// The import copies each old preset under its own file name. A file of that name
// already in the folder wins and the old preset is skipped, never copied as "_2", so an
// import that runs again (a lost 'prIm') cannot duplicate the user's presets.
TEST_F(PresetFilesTest, ImportCopiesOldPresetsOnceWithoutReplacingAny) {
  mFiles.AddFolders(kOldSettingsPath);
  // The old presets all carry id 99 and a reduction of 5, while the user's own preset has 50, so a
  // replaced file would differ from the text kept in mine.
  const auto oldText = [this](const std::string& name) {
    CPreset old(nullptr, name, "G", "old", Values(5));
    old.SetId(99);
    std::string text;
    WritePresetText(old, text, mContext, CValueFlags::kPresetFile);
    return text;
  };
  mFiles.Put(kOldSettingsPath + "\\G_n.xml", oldText("n"));
  mFiles.Put(kOldSettingsPath + "\\kept77.gms", oldText("n"));  // also saves as G_n.xml
  mFiles.Put(kOldSettingsPath + "\\G_m.xml", oldText("m"));
  ASSERT_NE(Save("n", "G", 50), nullptr);
  const std::string mine = mFiles.Get(kSettingsPath + "\\G_n.xml");
  const std::vector<std::string> expected = {kSettingsPath + "\\G_m.xml",
                                             kSettingsPath + "\\G_n.xml"};

  CPreferences preferences;
  preferences.Add(fixtures::MakeDefinition('prIm', 0, 1, 0, CValueKind::kNumber, ""));
  ImportOldPresets(preferences, 'prIm', mContext);
  EXPECT_EQ(mFiles.Get(kSettingsPath + "\\G_n.xml"), mine);
  EXPECT_EQ(Listed(), expected);
  // The import marks itself as done by setting the parameter to 1, and it writes the preferences
  // file so that the mark outlasts the session.
  EXPECT_EQ(preferences[0].GetCurrentValue(), 1);
  EXPECT_TRUE(mFiles.HasFile(kSettingsPath + "\\" + fixtures::kPreferencesGbk + ".xml"));

  // A new old preset after the import: with the mark at 1 it must not be picked up.
  mFiles.Put(kOldSettingsPath + "\\G_x.xml", oldText("x"));
  ImportOldPresets(preferences, 'prIm', mContext);
  EXPECT_EQ(Listed(), expected) << "imported once only";

  preferences[0].SetCurrentValue(0);  // the preferences file was lost
  // Without this, the repeated import would rightly copy G_x.xml, which has no counterpart in the
  // settings folder, and the listing would no longer match.
  mFiles.RemoveFile(kOldSettingsPath + "\\G_x.xml");
  const std::string copied = mFiles.Get(kSettingsPath + "\\G_m.xml");
  ImportOldPresets(preferences, 'prIm', mContext);
  EXPECT_EQ(Listed(), expected) << "a second import duplicates nothing";
  EXPECT_EQ(mFiles.Get(kSettingsPath + "\\G_m.xml"), copied);
  EXPECT_EQ(mFiles.Get(kSettingsPath + "\\G_n.xml"), mine);
}

// Loading a readable file succeeds whatever the file holds; a file without a preset
// leaves the preset as it was, and the listing still leaves such files out.
TEST_F(PresetFilesTest, LoadingAReadableFileSucceedsWhateverItHolds) {
  const std::string foreign = kSettingsPath + "\\foreign.xml";
  mFiles.Put(foreign, "<gms:ID>9</gms:ID><gms:VM_1>x</gms:VM_1>");
  CPreset preset(nullptr, "keep", "", "", Values(1));
  preset.SetId(7);
  preset.SetFilePath(foreign);
  CPresetFile file;
  // Starts as true, so the check below passes only if the load itself writes false.
  bool heldPreset = true;
  EXPECT_TRUE(file.LoadPreset(preset, false, mContext, &heldPreset));
  EXPECT_FALSE(heldPreset);
  EXPECT_TRUE(file.LoadPreset(preset, false, mContext));
  EXPECT_EQ(preset.GetId(), 7);
  EXPECT_EQ(preset.GetName(), "keep");
  EXPECT_EQ(preset.GetCount(), 2u);

  preset.SetFilePath(kSettingsPath + "\\missing.xml");
  // The return value tells whether the file could be read, the flag whether it held a preset. A
  // missing file gives false for both.
  EXPECT_FALSE(file.LoadPreset(preset, false, mContext, &heldPreset));
  EXPECT_FALSE(heldPreset);

  CPreset* saved = Save("n", "G", 50);
  ASSERT_NE(saved, nullptr);
  CPreset again(nullptr);
  again.SetFilePath(saved->GetFilePath());
  // The flag is false from the call before, so this load has to set it to true.
  EXPECT_TRUE(file.LoadPreset(again, false, mContext, &heldPreset));
  EXPECT_TRUE(heldPreset);
  EXPECT_EQ(again.GetName(), "n");

  CPresetList loaded;
  LoadUserPresets(loaded, mContext);
  ASSERT_EQ(loaded.size(), 1u) << "the foreign file is still no preset";
  EXPECT_EQ(loaded[0].GetName(), "n");
}

}  // namespace
