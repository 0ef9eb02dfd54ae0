// The save-preset dialog: its rules (the groups offered, the suggestions, the values of
// the checked groups, the cut texts, the initial texts), and the dialog over the
// headless backend on an in-memory file system: its page, OK with neither text, a
// group alone, a subset, a failed write, a cut text and a text that holds "]]>".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PresetFixtures.h"
#include "ScriptedPresetServices.h"
#include "app/GMApplication.h"
#include "dialogs/SaveParameterDialog.h"
#include "model/FakeTimerBackend.h"
#include "tests/model/MemoryFileSystem.h"
#include "toolkit/EditDropDown.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/SimpleControls.h"
#include "window/SavePresetCommand.h"

namespace {

// A multi-character constant is a plain int. The value with this id holds the id of the current
// preset, as the dialog tests check after saving.
constexpr int32_t kSelector = 'stvS';
// Parameters carry this number as their group, and the group's own value carries it as its id.
constexpr int32_t kFrequencyGroup = 5;
const std::string kFolder = "C:\\Presets";

// The description and the value list stay empty, since the suggestion rules need only the name,
// the group and the factory mark.
CPreset MakePreset(const char* name, const char* group, bool factory) {
  CPreset preset(nullptr, name, group, "", CValueDataList());
  preset.SetFactory(factory);
  return preset;
}

std::vector<std::string> Labels(const std::vector<CValue>& subsets) {
  std::vector<std::string> labels;
  for (const CValue& subset : subsets) labels.push_back(subset.GetLabel());
  return labels;
}

// Keeps the order of the list, so comparing two results also compares their order.
std::vector<int32_t> Ids(const CValueDataList& list) {
  std::vector<int32_t> ids;
  for (const CValueData& value : list) ids.push_back(value.GetId());
  return ids;
}

// ---- Rules ----------------------------------------------------------------------------

TEST(SaveParameterRules, AGroupIsOfferedWhenPresetFilesHoldItOrItClaimsNoCategory) {
  struct CCase {
    int32_t level;
    uint32_t flags;
    bool offered;
  };
  // Having no flags at all is enough at level 1. Once a flag is set, the preset-file flag decides,
  // and it wins even beside its own exclusion bit. That exclusion bit alone, or another category
  // alone, turns the group down. Levels 0 and 2 are refused even with no flags.
  const CCase cases[] = {
      {1, 0, true},
      {1, CValueFlags::kPresetFile, true},
      {1, CValueFlags::kPresetFile | CValueFlags::Excluded(CValueFlags::kPresetFile), true},
      {1, CValueFlags::kLastUsedFile, false},
      {1, CValueFlags::kHistory, false},
      {1, CValueFlags::Excluded(CValueFlags::kPresetFile), false},
      {1, CValueFlags::kOutputOptions, false},
      {1, CValueFlags::kSharedByPreviews, true},  // a bit of the exclusion half other than 16
      {2, 0, false},
      {0, 0, false},
  };
  for (const CCase& c : cases) {
    CValue value;
    value.SetLevel(c.level);
    value.SetFlags(c.flags);
    EXPECT_EQ(IsOfferedGroup(value), c.offered) << "level " << c.level << " flags 0x" << std::hex << c.flags;
  }
}

// Runs the rules on the values that the application itself sets up, so a change to that list of
// values shows up here.
class SaveRulesOnSchema : public ::testing::Test {
 protected:
  SaveRulesOnSchema() {
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
  }
  CValueList& Values() { return application.GetSession().GetValues(); }
  CCountingApplication application;
};

TEST_F(SaveRulesOnSchema, TheFiveParameterGroupsAreOfferedCheckedAndTheOutputOptionsAreNot) {
  const std::vector<CValue> subsets = MakeSubsetValues(Values());
  EXPECT_EQ(Labels(subsets),
            (std::vector<std::string>{"降噪程度", "噪点减少", "细节", "频率", "色调和色彩范围"}));
  // Each group becomes a value that works as a check box: 0 to 1, starting at 1.
  for (const CValue& subset : subsets) {
    EXPECT_EQ(subset.GetLevel(), 1);
    EXPECT_EQ(subset.GetCurrentValue(), 1) << subset.GetLabel();
    EXPECT_EQ(subset.GetMin(), 0);
    EXPECT_EQ(subset.GetMax(), 1);
  }
  // The offered value keeps the id of its group, which is how the parameters below are matched to
  // their box.
  EXPECT_EQ(subsets[3].GetId(), kFrequencyGroup);
}

TEST_F(SaveRulesOnSchema, TheValueListHoldsTheParametersOfTheCheckedGroupsAndNeverTheSelector) {
  std::vector<CValue> subsets = MakeSubsetValues(Values());
  const CValueDataList all = MakeSubsetValueList(Values(), subsets, kSelector);
  // Every parameter of the five groups, in the order of the values.
  // (The output options sit in the frequency group; the preset file leaves them out.)
  std::vector<int32_t> expected;
  // Counted apart from the expected ids, to prove later how many entries go when this one group is
  // unchecked.
  size_t inFrequency = 0;
  for (const CValue& value : Values()) {
    // Groups 2 to 6 are the five offered ones. Level 2 picks the parameters and skips the group
    // values themselves.
    if (value.GetLevel() == 2 && value.GetGroup() >= 2 && value.GetGroup() <= 6) expected.push_back(value.GetId());
    if (value.GetLevel() == 2 && value.GetGroup() == kFrequencyGroup) ++inFrequency;
  }
  EXPECT_EQ(Ids(all), expected);
  EXPECT_EQ(FindValueDataById(all, kSelector), nullptr);

  // Index 3 is the fourth offered group, the one with id 5.
  subsets[3].SetCurrentValue(0);  // "频率"
  const CValueDataList withoutFrequency = MakeSubsetValueList(Values(), subsets, kSelector);
  for (int32_t id : {'stvD', 'stvE', 'stvF', 'stvG', 'stvM', 'stvN', 'stvO', 'stvP'}) {
    EXPECT_EQ(FindValueDataById(withoutFrequency, id), nullptr);
  }
  // The exact difference shows that unchecking one group takes nothing from the other four.
  EXPECT_EQ(withoutFrequency.GetCount(), all.GetCount() - inFrequency);
  EXPECT_NE(FindValueDataById(withoutFrequency, 'stvK'), nullptr);

  // With no group checked the list is empty, so nothing gets in without belonging to a checked
  // group.
  for (CValue& subset : subsets) subset.SetCurrentValue(0);
  EXPECT_TRUE(MakeSubsetValueList(Values(), subsets, kSelector).IsEmpty());
}

TEST(SaveParameterRules, NamesComeFromEveryPresetGroupsFromTheUsersOnlyEachOnceInByteOrder) {
  // "Night" comes from a factory and a user preset but is listed once, while "night" is a name of
  // its own. The group "通用预设" is listed only because the user preset "Mine" has it too.
  const CPresetList presets = {
      MakePreset("默认", "通用预设", true),   MakePreset("Night", "通用预设", true),
      MakePreset("Soft", "b", false),        MakePreset("Night", "a", false),
      MakePreset("night", "b", false),       MakePreset("Loose", "", false),
      MakePreset("Mine", "通用预设", false), MakePreset("Soft", "B", false),
  };
  const CSaveSuggestions suggestions = MakeSaveSuggestions(presets);
  EXPECT_EQ(suggestions.names, (std::vector<std::string>{"Loose", "Mine", "Night", "Soft", "night", "默认"}));
  // Byte order puts capitals before small letters and the Chinese text last. "Loose" has no group,
  // and its empty text is not offered.
  EXPECT_EQ(suggestions.groups, (std::vector<std::string>{"B", "a", "b", "通用预设"}));
  EXPECT_TRUE(ListContains(suggestions.names, "Night"));
  EXPECT_FALSE(ListContains(suggestions.names, "NIGHT"));  // exactly the text
  EXPECT_FALSE(ListContains({}, ""));
}

TEST(SaveParameterRules, ATextIsCutToItsBufferBeforeADoubleByteCharacterThatWouldNotFit) {
  const std::string gbk = "\xC9\xE8";  // 设
  struct CCase {
    std::string text;
    size_t buffer;
    size_t kept;
  };
  // One byte of the buffer is kept for the terminating zero, so the name buffer of 200 holds 199
  // bytes and the comment buffer of 500 holds 499. With 197 letters the pair fills bytes 198 and
  // 199 and stays, and only the "b" goes. With 198 letters half the pair would fit, so the whole
  // pair goes. A buffer of 0 gives an empty text, without wrapping below zero.
  const CCase cases[] = {
      {std::string(250, 'a'), kSaveNameBufferSize, 199},
      {std::string(199, 'a'), kSaveNameBufferSize, 199},
      {std::string(198, 'a') + gbk, kSaveNameBufferSize, 198},  // 200 bytes: the pair does not fit
      {std::string(197, 'a') + gbk + "b", kSaveNameBufferSize, 199},
      {std::string(497, 'c') + gbk + gbk, kSaveCommentBufferSize, 499},
      {std::string(498, 'c') + gbk, kSaveCommentBufferSize, 498},
      {std::string(), kSaveNameBufferSize, 0},
      {"abc", 0, 0},
  };
  for (const CCase& c : cases) {
    const std::string cut = CutToBuffer(c.text, c.buffer);
    EXPECT_EQ(cut.size(), c.kept) << c.text.size() << " bytes into " << c.buffer;
    // The cut only drops the end; no byte before it changes.
    EXPECT_EQ(cut, c.text.substr(0, c.kept));
  }
}

TEST(SaveParameterRules, OKNeedsANameOrAGroup) {
  // Only the pair of empty texts is refused; either text alone is enough.
  EXPECT_FALSE(CanSavePreset("", ""));
  EXPECT_TRUE(CanSavePreset("a", ""));
  EXPECT_TRUE(CanSavePreset("", "g"));
  EXPECT_TRUE(CanSavePreset("a", "g"));
}

TEST(SaveParameterRules, TheInitialTextsOfAFactoryPresetAreItsNameOnly) {
  CPreset user(nullptr, "Night", "Mine", "for high ISO", CValueDataList());
  CPreset factory(nullptr, "默认", "通用预设", "默认设置", CValueDataList());
  factory.SetFactory(true);
  // A user preset hands over all three texts, so saving again can keep its name and group. A
  // factory preset gives just its name, and a null pointer is allowed and gives three empty texts.
  const CSavePresetTexts fromUser = InitialSaveTexts(&user);
  const CSavePresetTexts fromFactory = InitialSaveTexts(&factory);
  const CSavePresetTexts fromNone = InitialSaveTexts(nullptr);
  EXPECT_EQ(fromUser.name + "|" + fromUser.group + "|" + fromUser.comment, "Night|Mine|for high ISO");
  EXPECT_EQ(fromFactory.name + "|" + fromFactory.group + "|" + fromFactory.comment, "默认||");
  EXPECT_EQ(fromNone.name + "|" + fromNone.group + "|" + fromNone.comment, "||");
}

// ---- The dialog -----------------------------------------------------------------------

class SaveParameterDialogTest : public ::testing::Test, public CHeadlessTest {
 protected:
  SaveParameterDialogTest() {
    // The timers are swapped first, so that what the application starts from here on meets the
    // fake backend.
    mPreviousTimers = SetTimerBackend(&timers);
    files.AddFolders(kFolder);
    application.Initialize(std::make_unique<CGMApplication>(&application), EApplicationCall::kAbout);
    // The location must be set before the presets are loaded, and the folder must already exist in
    // the memory file system.
    application.GetPreferences().SetPresetLocation(kFolder);
    application.LoadPresets(true);
  }
  // A destructor body runs before the members are destroyed, so the previous backend is back in
  // place before the fake one goes away.
  ~SaveParameterDialogTest() override { SetTimerBackend(mPreviousTimers); }

  CValueList& Values() { return application.GetSession().GetValues(); }
  // The id must exist in the session, because the found pointer is dereferenced at once.
  CValue& Value(int32_t id) { return *FindValueById(Values(), id); }
  // Runs the dialog with the actions; it ends as cancelled after them unless OK closed it.
  bool Run(std::vector<std::function<void()>> actions) {
    // The actions are queued before DoModal, which plays them while the dialog is open and returns
    // when it ends. That is why the tests may let their actions capture locals by reference.
    for (auto& action : actions) backend.script.push_back(ScriptAction(std::move(action)));
    return dialog.DoModal(nullptr, CSaveParameterDialog::kTitle, false);
  }
  void Type(CGenericControl* box, const std::string& text) {
    // A fatal assertion leaves only this helper, so the calling action goes on after a missing
    // box.
    ASSERT_NE(box, nullptr);
    // The text goes into the native window, as typing would put it there, so the dialog has to
    // read it back from the window itself.
    backend.SetNativeText(box->GetWindow(), text.c_str());
  }
  void TypeName(const std::string& text) { Type(dialog.GetNameDropDown()->GetTextBox(), text); }
  void TypeGroup(const std::string& text) { Type(dialog.GetGroupDropDown()->GetTextBox(), text); }
  void TypeComment(const std::string& text) { Type(dialog.GetCommentBox(), text); }
  // OK as the button gives it: true when the dialog closed.
  bool PressOK() {
    dialog.HandleCommandId(1);
    // A dialog that has closed has no root window any more; one that refused OK still has it.
    return dialog.GetRootWindow() == nullptr;
  }
  std::vector<std::string> Items(const CEditDropDown& list) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list.GetItemCount(); ++i) texts.emplace_back(list.GetItemText(i));
    return texts;
  }
  // Skips factory presets, since a user preset may share a name with one. The pointer leads into
  // the application's list, so the tests look the preset up again after LoadPresets.
  const CPreset* UserPreset(const std::string& name) {
    for (const CPreset& preset : application.GetPresets()) {
      if (!preset.IsFactory() && preset.GetName() == name) return &preset;
    }
    return nullptr;
  }

  // Members are built in this order and destroyed in reverse. The installer needs the file system
  // before it, and the dialog keeps to the end because it is given the address of the application.
  CFakeTimerBackend timers;
  CMemoryFileSystem files;
  CFileSystemInstaller installer{files};
  CCountingApplication application;
  CScriptedPresetServices services;
  CSaveParameterDialog dialog{&application};

 private:
  // Filled in the constructor with what SetTimerBackend returned, for the destructor to put back.
  CTimerBackend* mPreviousTimers = nullptr;
};

TEST_F(SaveParameterDialogTest, ThePageHoldsTheThreeFieldsAndACheckedBoxPerGroupIn380By475) {
  // One preset with a group and one without: both names must be offered, but only one group.
  SavePresetInto(application, kFolder, "Night", "Portraits");
  SavePresetInto(application, kFolder, "Day", "");
  dialog.SetInitialTexts({"Night", "Portraits", "for high ISO"});
  // The checks run as a scripted action because the window and its controls have to be there while
  // they are read. No action presses OK, so the dialog ends as cancelled.
  Run({[&] {
    CRect client;
    dialog.GetClientRectAtOrigin(client);
    EXPECT_EQ(client.Width(), 380);
    EXPECT_EQ(client.Height(), 475);
    EXPECT_EQ(backend.Find(dialog.GetWindow())->text, "保存设置");

    struct CLabelRow {
      const char* text;
      int32_t width;
    };
    for (const CLabelRow& row : {CLabelRow{"预设名称", 85}, CLabelRow{"预设组", 85}, CLabelRow{"注释", 88}}) {
      CFilterLabel* label = FindControl<CFilterLabel>(dialog, row.text);
      ASSERT_NE(label, nullptr) << row.text;
      EXPECT_EQ(label->GetRect()->Width(), row.width) << row.text;
    }
    CEditDropDown* name = dialog.GetNameDropDown();
    CEditDropDown* group = dialog.GetGroupDropDown();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(group, nullptr);
    for (CEditDropDown* field : {name, group}) {
      EXPECT_EQ(field->GetRect()->Width(), 250);
      EXPECT_EQ(field->GetRect()->Height(), 22);
    }
    EXPECT_STREQ(name->GetTextBox()->GetToolTip(), "自定义的预设名称");
    EXPECT_STREQ(group->GetTextBox()->GetToolTip(), "自定义预设组名称");
    EXPECT_STREQ(name->GetText(), "Night");
    EXPECT_STREQ(group->GetText(), "Portraits");
    EXPECT_EQ(backend.focus, name->GetTextBox()->GetWindow());
    // Every preset's name once in byte order; the user's groups only.
    std::vector<std::string> names;
    // This list is sorted but not freed of duplicates, so the comparison holds only while all
    // loaded presets have different names.
    for (const CPreset& preset : application.GetPresets()) names.push_back(preset.GetName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Items(*name), names);
    EXPECT_EQ(Items(*group), std::vector<std::string>{"Portraits"});

    CTextBox* comment = dialog.GetCommentBox();
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetRect()->Width(), 250);
    EXPECT_EQ(comment->GetRect()->Height(), 60);
    EXPECT_STREQ(comment->GetToolTip(), "自定义预设描述");
    EXPECT_EQ(comment->ReadWindowText(), "for high ISO");

    CFilterParamGroup* subsets = FindControl<CFilterParamGroup>(dialog, "设置子集");
    ASSERT_NE(subsets, nullptr);
    CFilterLabel* note = FindControl<CFilterLabel>(*subsets, "请注明您希望保存设置的子集:");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetFontCode(), 7);
    std::vector<std::string> boxes;
    for (int32_t i = 0; i < subsets->GetChildCount(); ++i) {
      // Children of other types are passed over, so the list compared below holds the check boxes
      // alone, in child order.
      if (auto* box = dynamic_cast<CFilterCheckbox*>(subsets->GetChild(i))) {
        boxes.emplace_back(box->GetText());
        EXPECT_TRUE(box->IsChecked()) << box->GetText();
        EXPECT_EQ(box->GetMargin(), 20);
        // Inside the group, below the note, clear of the button bar.
        EXPECT_GT(box->GetRect()->top, note->GetRect()->top);
        // In a client area 475 high that starts at 0, the lowest edge a box may have is 475 - 43 =
        // 432.
        EXPECT_LE(box->GetRect()->bottom, client.bottom - 43);
      }
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"降噪程度", "噪点减少", "细节", "频率", "色调和色彩范围"}));
    // Each field fits its row (nothing is cut off at the right), and the rows do not
    // overlap one another.
    for (CGenericControl* field : std::vector<CGenericControl*>{name, group, comment}) {
      EXPECT_LE(field->GetRect()->right, field->GetParent()->GetRect()->right);
    }
    // Equal edges pass: rows may touch, but not overlap.
    EXPECT_LE(name->GetRect()->bottom, group->GetRect()->top);
    EXPECT_LE(group->GetRect()->bottom, comment->GetRect()->top);
    EXPECT_LE(comment->GetRect()->bottom, subsets->GetRect()->top);
  }});
}

TEST_F(SaveParameterDialogTest, OKWithNeitherANameNorAGroupStaysOpenAndWritesNothing) {
  // Taken as a baseline, because setting up the fixture may already have written files. Only the
  // difference matters.
  const int writes = files.GetWriteCount();
  // Starts as true, so that the check after the run fails if the action was never played.
  bool closed = true;
  EXPECT_FALSE(Run({[&] {
    TypeComment("only a comment");
    closed = PressOK();
  }}));
  EXPECT_FALSE(closed);
  // A comment does not count as a name or a group. The refusal is silent: no file is written and
  // no note is shown.
  EXPECT_EQ(files.GetWriteCount(), writes);
  EXPECT_TRUE(services.notes.empty());
}

TEST_F(SaveParameterDialogTest, AGroupAloneSavesAnEmptyNamedPresetThatBecomesCurrent) {
  EXPECT_TRUE(Run({[&] {
    TypeGroup("Street");
    EXPECT_TRUE(PressOK());
  }}));
  // The preset is found under the empty name, so the missing name was not replaced by a made-up
  // one.
  const CPreset* saved = UserPreset("");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetGroup(), "Street");
  EXPECT_TRUE(files.HasFile(saved->GetFilePath()));
  // Saving also selects: the selector value now holds the id of the new preset.
  EXPECT_EQ(Value(kSelector).GetCurrentValue(), saved->GetId());
  // The buffers can still be read after the dialog has closed, and hold the texts that were saved.
  EXPECT_STREQ(dialog.GetGroupBuffer(), "Street");
  EXPECT_STREQ(dialog.GetNameBuffer(), "");
}

TEST_F(SaveParameterDialogTest, AFactoryPresetsNameMakesAUserPresetOfThatName) {
  // The initial texts must be given before the dialog runs, because the page shows them from the
  // start.
  dialog.SetInitialTexts(InitialSaveTexts(application.FindPreset('setA')));
  EXPECT_TRUE(Run({[&] {
    EXPECT_STREQ(dialog.GetNameDropDown()->GetText(), "默认");
    EXPECT_STREQ(dialog.GetGroupDropDown()->GetText(), "");
    EXPECT_EQ(dialog.GetCommentBox()->ReadWindowText(), "");
    EXPECT_TRUE(PressOK());
  }}));
  const CPreset* saved = UserPreset("默认");
  ASSERT_NE(saved, nullptr);
  // The copy has an id of its own, so the two presets can be told apart although their names are
  // the same.
  EXPECT_NE(saved->GetId(), 'setA');
  EXPECT_NE(application.FindPreset('setA'), nullptr);  // the factory preset stays
}

TEST_F(SaveParameterDialogTest, UncheckingFrequencyLeavesItsValuesOutAndApplyingKeepsThemAsTheyAre) {
  // Both values are set before saving, so the preset would hold 7 and 33 if every group were
  // checked.
  Value('stvD').SetCurrentValue(7);
  Value('stvK').SetCurrentValue(33);
  EXPECT_TRUE(Run({[&] {
    TypeName("No bands");
    TypeComment("多行\r\ncomment");
    // Goes by reference: changing the dialog's own subset value stands in for clicking the box,
    // and it must happen before OK collects the values.
    for (CValue& subset : dialog.GetSubsetValues()) {
      if (subset.GetLabel() == "频率") subset.SetCurrentValue(0);
    }
    EXPECT_TRUE(PressOK());
  }}));
  const CPreset* saved = UserPreset("No bands");
  ASSERT_NE(saved, nullptr);
  // The line break comes back as typed, carriage return included.
  EXPECT_EQ(saved->GetDescription(), "多行\r\ncomment");
  EXPECT_EQ(FindValueDataById(*saved, 'stvD'), nullptr);
  EXPECT_EQ(FindValueDataById(*saved, kSelector), nullptr);
  ASSERT_NE(FindValueDataById(*saved, 'stvK'), nullptr);
  const std::string bytes = files.Get(saved->GetFilePath());
  // The file names each value by "VM_" and its id as a decimal number, so the multi-character
  // constant is turned into digits for the search.
  EXPECT_EQ(bytes.find("VM_" + std::to_string('stvD')), std::string::npos);
  EXPECT_NE(bytes.find("VM_" + std::to_string('stvK')), std::string::npos);
  EXPECT_EQ(bytes.find("VM_" + std::to_string('pdOt')), std::string::npos);

  // Read back from its file and applied over other values: the bands stay.
  application.LoadPresets(true);
  const CPreset* loaded = UserPreset("No bands");
  ASSERT_NE(loaded, nullptr);
  // Other values than the saved ones, so that applying has something to change. The preset has no
  // entry for 'stvD', which keeps -4 and does not return to 7, while 'stvK' goes from 90 back to
  // 33.
  Value('stvD').SetCurrentValue(-4);
  Value('stvK').SetCurrentValue(90);
  EXPECT_TRUE(application.GetSession().ApplyPreset(loaded->GetId()));
  EXPECT_EQ(Value('stvD').GetCurrentValue(), -4);
  EXPECT_EQ(Value('stvK').GetCurrentValue(), 33);
}

TEST_F(SaveParameterDialogTest, AFailedWriteSaysSoKeepsTheOldFileAndTheDialogOpenWithItsTexts) {
  // The first save leaves an empty description, which the last check relies on to tell the old
  // preset from the new text.
  const std::string path = SavePresetInto(application, kFolder, "Night", "G");
  const std::string bytes = files.Get(path);
  const int32_t selector = Value(kSelector).GetCurrentValue();
  bool closed = true;
  EXPECT_FALSE(Run({[&] {
    // The same name and group as the stored preset, so this OK would replace it.
    TypeName("Night");
    TypeGroup("G");
    TypeComment("replaced?");
    // Writes fail only while OK is handled, so the saving above and whatever follows work
    // normally.
    files.SetFailWrites(true);
    closed = PressOK();
    files.SetFailWrites(false);
    EXPECT_STREQ(dialog.GetNameDropDown()->GetText(), "Night");
    EXPECT_EQ(dialog.GetCommentBox()->ReadWindowText(), "replaced?");
  }}));
  EXPECT_FALSE(closed);
  // Comparing the whole list proves that the message came exactly once.
  EXPECT_EQ(services.notes, std::vector<std::string>{kSaveFailedMessage});
  EXPECT_EQ(files.Get(path), bytes);
  // A failed save must not select anything either, so the selector keeps the value it had before.
  EXPECT_EQ(Value(kSelector).GetCurrentValue(), selector);
  ASSERT_NE(UserPreset("Night"), nullptr);
  // The preset in memory is unchanged too: "replaced?" has reached neither the list nor the file.
  EXPECT_EQ(UserPreset("Night")->GetDescription(), "");
}

TEST_F(SaveParameterDialogTest, LongTextsAreCutWholeCharactersAndTextsWithCDataEndsReadBackAsTyped) {
  const std::string gbk = "\xC9\xE8";  // 设
  // 198 + 2 + 4 = 204 bytes. The pair would end at byte 200, one past the 199 that fit, so it goes
  // together with the tail.
  const std::string longName = std::string(198, 'n') + gbk + "tail";
  // 497 + 2 + 2 = 501 bytes. The first pair ends exactly at byte 499 and stays; the second one is
  // dropped.
  const std::string longComment = std::string(497, 'c') + gbk + gbk;
  EXPECT_TRUE(Run({[&] {
    TypeName(longName);
    // In XML "]]>" ends a CDATA section, so written as it is, it would break off the group text in
    // the middle.
    TypeGroup("a]]>b");
    TypeComment(longComment);
    EXPECT_TRUE(PressOK());
  }}));
  EXPECT_EQ(std::string(dialog.GetNameBuffer()), std::string(198, 'n'));
  EXPECT_EQ(std::string(dialog.GetCommentBuffer()), std::string(497, 'c') + gbk);
  // Loading again makes the following checks look at what the file holds, not at the preset left
  // in memory by the save.
  application.LoadPresets(true);
  const CPreset* loaded = UserPreset(std::string(198, 'n'));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetGroup(), "a]]>b");
  EXPECT_EQ(loaded->GetDescription(), std::string(497, 'c') + gbk);
}

}  // namespace
