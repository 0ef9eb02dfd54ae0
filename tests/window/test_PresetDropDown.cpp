// The preset drop-down and its tree: the groups' order (the factory group first, then
// byte order, the unnamed group as "自定义预设"), collapsed groups kept across a refill,
// choosing a preset through the window's change pipeline, the rows never rebuilt
// inside their own selection report, a report without a row or for a preset that is
// gone changing nothing, and a relayout refilling only when the presets or the
// current preset changed. Also the list drop-downs' shared part: row sizes and drawing,
// and the thumbnail queue's life on the noise filter.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "WindowFixtures.h"
#include "engine/ImageFilter.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/PainterFixtures.h"
#include "window/FilterPresetDropDown.h"
#include "window/PresetTree.h"
#include "window/ThumbnailDropDown.h"

namespace {

// A filter that renders nothing: the drop-downs only join and leave its handlers.
class CIdleFilter : public CImageFilter {
 public:
  using CImageFilter::NotifyHandlers;
  void AddHandler(CImageFilterHandler* handler) override {
    CImageFilter::AddHandler(handler);
    handlers.insert(handler);
  }
  void RemoveHandler(CImageFilterHandler* handler) override {
    CImageFilter::RemoveHandler(handler);
    handlers.erase(handler);
  }
  bool IsHandler(const CImageFilterHandler* handler) const { return handlers.count(handler) > 0; }
  std::set<const CImageFilterHandler*> handlers;

 protected:
  bool FilterEntry(CImageTile&, const CValueDataList&, bool) override { return true; }
};

CPreset UserPreset(CApplication& application, int32_t id, const char* name, const char* group,
                   const char* description, int32_t strength) {
  TValueList<CValueData> values;
  values.Add(CValueData('stvK', strength));
  CPreset preset(&application, name, group, description, values);
  preset.SetId(id);
  return preset;
}

std::vector<std::string> Texts(const CTreeItem& parent) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < parent.GetChildCount(); ++i) texts.push_back(parent.GetChild(i)->text);
  return texts;
}

class PresetDropDown : public CWindowTest {
 protected:
  PresetDropDown() {
    auto filter = std::make_unique<CIdleFilter>();
    idleFilter = filter.get();
    application.SetImageFilter(std::move(filter));
    application.GetApplicationFunction()->DefinePresets(kFactoryPresetGroup);
    factoryCount = static_cast<int32_t>(application.GetPresets().size());
    CPresetList& presets = application.GetPresets();
    presets.push_back(UserPreset(application, 501, "Soft", "a", "", 30));
    presets.push_back(UserPreset(application, 502, "Night", "B", "For high ISO", 60));
    presets.push_back(UserPreset(application, 503, "Loose", "", "", 10));
    presets.push_back(UserPreset(application, 504, "Mine", kFactoryPresetGroup, "", 20));
    presets.push_back(UserPreset(application, 505, "Night 2", "B", "", 70));
  }

  CFilterPresetDropDown& DropDown() { return *window->GetPresetDropDown(); }
  CTreeControl& List() { return *DropDown().GetList(); }
  CTreeItem& Group(int32_t index) { return *List().GetRootItem().GetChild(index); }
  // The row of the named preset, or null.
  CTreeItem* Row(const std::string& name) {
    CTreeItem& root = List().GetRootItem();
    for (int32_t g = 0; g < root.GetChildCount(); ++g) {
      for (int32_t i = 0; i < root.GetChild(g)->GetChildCount(); ++i) {
        if (root.GetChild(g)->GetChild(i)->text == name) return root.GetChild(g)->GetChild(i);
      }
    }
    return nullptr;
  }
  std::string Face() { return DropDown().GetFace()->GetText(); }
  // Marks the row (the drop-down never checks rows), so that a rebuilt row shows: a new
  // row may take the freed one's address.
  void Mark(const std::string& name) { Row(name)->checked = 7; }
  bool IsMarked(const std::string& name) { return Row(name) != nullptr && Row(name)->checked == 7; }
  void ClickOKLater() { window->GetOKButton()->OnClick(CPoint{}); }
  // Every timer tick that is due, as the message loop delivers them.
  void FireTimers() {
    const auto live = timers.GetLive();
    for (const auto& [id, period] : live) CFakeTimerBackend::Fire(id);
  }

  CIdleFilter* idleFilter = nullptr;
  int32_t factoryCount = 0;
};

TEST_F(PresetDropDown, TheTreeListsTheFactoryGroupFirstThenTheGroupsInByteOrder) {
  Run({[&] {
    ASSERT_NE(window->GetPresetDropDown(), nullptr);
    EXPECT_EQ(Texts(List().GetRootItem()),
              (std::vector<std::string>{kFactoryPresetGroup, kUngroupedPresetsText, "B", "a"}));
    // The fourteen factory presets in their order, then the user's preset of that group.
    std::vector<std::string> general = Texts(Group(0));
    ASSERT_EQ(general.size(), static_cast<size_t>(factoryCount + 1));
    for (int32_t i = 0; i < factoryCount; ++i) EXPECT_EQ(general[i], application.GetPresets()[i].GetName());
    EXPECT_EQ(general.back(), "Mine");
    EXPECT_EQ(Texts(Group(2)), (std::vector<std::string>{"Night", "Night 2"}));
    EXPECT_EQ(Row("Night")->description, "For high ISO");
    for (int32_t g = 0; g < 4; ++g) {
      EXPECT_TRUE(Group(g).header);
      EXPECT_TRUE(Group(g).IsExpanded());
      EXPECT_FALSE(Group(g).selectable);
      EXPECT_EQ(Group(g).userValue, 0u);
    }
    // Every row draws with the component's drawer.
    EXPECT_EQ(Row("Soft")->drawer, &DropDown().GetDrawer());
    EXPECT_EQ(Group(1).drawer, &DropDown().GetDrawer());
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, GroupNamesCompareAsUnsignedBytesWithTheShorterNameFirst) {
  CPresetList& presets = application.GetPresets();
  presets.clear();
  for (const char* group : {"组", "z", "ab", "a", "B", ""}) presets.push_back(UserPreset(application, 0, "p", group, "", 0));
  CTreeControl tree(nullptr, true, false);
  // Without the factory group first, it is left out; the manager's rows are selectable.
  presets.push_back(UserPreset(application, 0, "f", kFactoryPresetGroup, "", 0));
  BuildPresetTree(application, tree, true, false, false);
  EXPECT_EQ(Texts(tree.GetRootItem()),
            (std::vector<std::string>{kUngroupedPresetsText, "B", "a", "ab", "z", "组"}));
  EXPECT_TRUE(tree.GetRootItem().GetChild(0)->selectable);
  // Each preset row names its place in the list.
  EXPECT_EQ(GetPresetOfItem(presets, *tree.GetRootItem().GetChild(5)->GetChild(0)), &presets[0]);
  EXPECT_EQ(GetPresetOfItem(presets, *tree.GetRootItem().GetChild(0)), nullptr);
}

TEST_F(PresetDropDown, TheCurrentPresetIsSelectedAndShownAndAnUnknownIdSelectsNothing) {
  Value('stvS').SetCurrentValue(502);
  Run({[&] {
    EXPECT_EQ(List().GetSelectedItem(), Row("Night"));
    EXPECT_EQ(Face(), "  Night");
    EXPECT_EQ(DropDown().GetCaption()->GetText(), std::string("预设"));
    EXPECT_EQ(DropDown().GetCaptionWidth(), 40);
    // An id no preset has: no row, an empty face.
    Value('stvS').SetCurrentValue(999);
    DropDown().FillList();
    EXPECT_EQ(List().GetSelectedItem(), nullptr);
    EXPECT_EQ(Face(), "  ");
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, ACollapsedGroupStaysCollapsedAcrossARefillAndANewGroupIsExpanded) {
  Run({[&] {
    Group(2).SetExpanded(false);  // "B"
    application.GetPresets().push_back(UserPreset(application, 506, "Fresh", "C", "", 5));
    DropDown().FillList();
    EXPECT_EQ(Texts(List().GetRootItem()),
              (std::vector<std::string>{kFactoryPresetGroup, kUngroupedPresetsText, "B", "C", "a"}));
    EXPECT_FALSE(Group(2).IsExpanded());
    EXPECT_TRUE(Group(3).IsExpanded());
    EXPECT_TRUE(Group(4).IsExpanded());
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, ChoosingAPresetAppliesItsValuesAndRecordsOneStepWithoutRebuildingTheList) {
  Run({[&] {
    const size_t handedBefore = window->handed.size();
    CTreeItem* night = Row("Night");
    Mark("Night");
    clock.AdvanceMs(1000);
    List().SelectItem(night, true, true);
    EXPECT_EQ(Value('stvS').GetCurrentValue(), 502);
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 60);
    EXPECT_EQ(Face(), "  Night");
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    ASSERT_EQ(window->handed.size(), handedBefore + 1);
    EXPECT_EQ(FindValueDataById(window->handed.back().values, 'stvK')->GetCurrentValue(), 60);
    // The list already shows the choice: no rebuild now or later.
    EXPECT_FALSE(DropDown().IsFillPending());
    FireTimers();
    EXPECT_TRUE(IsMarked("Night"));
    EXPECT_EQ(List().GetSelectedItem(), night);
    // Sliders moving leave the list alone.
    Change('stvK', 61);
    Change('stvK', 62);
    EXPECT_TRUE(IsMarked("Night"));
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, ARebuildAskedForInsideTheSelectionReportWaitsUntilItReturned) {
  Run({[&] {
    CTreeItem* soft = Row("Soft");
    Mark("Soft");
    Mark("Night");
    // Another preset renamed without a refill: the report's relayout finds the list out
    // of date while the list is still reporting.
    application.GetPresets()[static_cast<size_t>(factoryCount) + 1].SetName("Night owl");
    List().SelectItem(soft, true, true);
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 30);
    EXPECT_TRUE(DropDown().IsFillPending());
    // The rows of the report are still the list's.
    EXPECT_TRUE(IsMarked("Soft"));
    EXPECT_TRUE(IsMarked("Night"));
    FireTimers();
    EXPECT_FALSE(DropDown().IsFillPending());
    EXPECT_EQ(Row("Night"), nullptr);
    ASSERT_NE(Row("Night owl"), nullptr);
    EXPECT_FALSE(IsMarked("Soft"));
    EXPECT_EQ(List().GetSelectedItem(), Row("Soft"));
    EXPECT_EQ(Face(), "  Soft");
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, AReportWithoutARowOrForAGroupOrAVanishedPresetChangesNothing) {
  Value('stvS').SetCurrentValue(501);
  Run({[&] {
    const size_t handedBefore = window->handed.size();
    const int32_t strength = Value('stvK').GetCurrentValue();
    struct CCase {
      const char* what;
      std::function<void()> report;
    };
    CTreeItem* loose = Row("Loose");
    // "Loose" leaves the list without a refill; its row is still shown.
    CPresetList& presets = application.GetPresets();
    presets.erase(presets.begin() + factoryCount + 2);
    const CCase cases[] = {
        {"no row", [&] { List().SelectItem(nullptr, true, true); }},
        {"a group row", [&] { DropDown().OnItemSelected(&Group(0), true); }},
        {"a vanished preset", [&] { List().SelectItem(loose, true, true); }},
    };
    for (const CCase& c : cases) {
      SCOPED_TRACE(c.what);
      c.report();
      EXPECT_EQ(Value('stvS').GetCurrentValue(), 501);
      EXPECT_EQ(Value('stvK').GetCurrentValue(), strength);
      EXPECT_TRUE(Session().GetHistory().IsEmpty());
      EXPECT_EQ(window->handed.size(), handedBefore);
    }
    // The list catches up once the report is over: the row goes, the current preset
    // is selected again.
    FireTimers();
    EXPECT_EQ(Row("Loose"), nullptr);
    EXPECT_EQ(List().GetSelectedItem(), Row("Soft"));
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, ARelayoutRefillsOnlyWhenThePresetsOrTheCurrentPresetChanged) {
  Run({[&] {
    struct CCase {
      const char* what;
      std::function<void()> change;
      bool refills;
    };
    const CCase cases[] = {
        {"a slider", [&] { Value('stvK').SetCurrentValue(44); }, false},
        {"the current preset", [&] { Value('stvS').SetCurrentValue(505); }, true},
        {"a description", [&] { application.GetPresets()[factoryCount].SetDescription("new"); }, true},
        {"nothing", [] {}, false},
        {"a preset added", [&] { application.GetPresets().push_back(UserPreset(application, 507, "X", "a", "", 0)); },
         true},
    };
    for (const CCase& c : cases) {
      SCOPED_TRACE(c.what);
      Mark("Soft");
      c.change();
      window->Relayout(true);
      EXPECT_EQ(!IsMarked("Soft"), c.refills);
    }
    EXPECT_EQ(List().GetSelectedItem(), Row("Night 2"));
    EXPECT_EQ(Row("Soft")->description, "new");
    ClickOKLater();
  }});
}

TEST_F(PresetDropDown, TheQueueHearsTheFilterUntilTheWindowEndsAndClosingThePopupEmptiesIt) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    window = std::make_unique<CRecordingFilter>(&application);
    Run({[&] {
      CThumbnailDropDownItemDrawer& drawer = DropDown().GetDrawer();
      EXPECT_TRUE(idleFilter->IsHandler(&drawer));
      EXPECT_EQ(drawer.GetCellSize(), 120);
      EXPECT_EQ(drawer.GetSecondSize(), 120);
      EXPECT_EQ(drawer.GetWorkingSize(), Preference('prTs') < 0 ? 0 : Preference('prTs'));
      EXPECT_EQ(drawer.GetThumbnailSwitch(), 0);
      // A tick that collected entries redraws the popup at once.
      CFakeWindow* popup = backend.Find(DropDown().GetPopup().GetWindow());
      ASSERT_NE(popup, nullptr);
      const int32_t before = popup->invalidations;
      idleFilter->NotifyHandlers();
      EXPECT_GT(popup->invalidations, before);
      DropDown().ShowPopup(true);
      DropDown().ShowPopup(false);
      EXPECT_EQ(drawer.GetJobCount(), 0);
      EXPECT_TRUE(idleFilter->IsHandler(&drawer));
      if (ok) {
        ClickOKLater();
      } else {
        window->GetCancelButton()->OnClick(CPoint{});
      }
    }});
    EXPECT_FALSE(idleFilter->IsHandler(&window->GetPresetDropDown()->GetDrawer()));
  }
}

// ---- The rows' drawer ---------------------------------------------------------------------

class ThumbnailRows : public PresetDropDown {
 protected:
  // The drawer's rows of a tree of the drop-down's popup, drawn into a recording painter.
  std::vector<std::string> DrawRow(CTreeItem& item, const CRect& row) {
    CRecordingPainter painter;
    DropDown().GetDrawer().Draw(List(), item, painter, row, 0x111111, 0x222222, 0x333333);
    return painter.calls;
  }
  void MeasureRow(CTreeItem& item, int32_t wrap, int32_t& width, int32_t& height) {
    DropDown().GetDrawer().Measure(List(), item, wrap, width, height);
  }
};

TEST_F(ThumbnailRows, ANameTakesTwentyPixelsAndADescriptionItsWrappedHeightPlusFour) {
  Run({[&] {
    // Without a device a byte measures 6 pixels and a line 14.
    int32_t width = 0, height = 0;
    MeasureRow(*Row("Soft"), 200, width, height);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(width, 4 * 6);
    MeasureRow(*Row("Night"), 200, width, height);  // "For high ISO": 72 pixels, one line
    EXPECT_EQ(height, 20 + 14 + 4);
    MeasureRow(*Row("Night"), 30, width, height);  // three lines at 30
    EXPECT_EQ(height, 20 + 3 * 14 + 4);
    MeasureRow(*Row("Night"), -1, width, height);  // unwrapped
    EXPECT_EQ(height, 20 + 14 + 4);
    EXPECT_EQ(width, 72);

    // A name alone is centred in the row; the text starts right of the expander.
    EXPECT_EQ(DrawRow(*Row("Soft"), CRect{0, 100, 300, 140}),
              (std::vector<std::string>{"text 'Soft' font3 align0 44,110,300,130 " + Hex(0x111111)}));
    // Name and description: the block of 20 + 18 centred, the description below.
    EXPECT_EQ(DrawRow(*Row("Night"), CRect{0, 0, 300, 38}),
              (std::vector<std::string>{"text 'Night' font3 align0 44,0,300,20 " + Hex(0x111111),
                                        "text 'For high ISO' font7 align0 44,20,300,38 " + Hex(0x333333) + " wrap"}));
    // A group row is shadowed while the list is enabled, not while it is disabled.
    EXPECT_EQ(DrawRow(Group(2), CRect{0, 0, 300, 20}),
              (std::vector<std::string>{"text 'B' font3 align0 24,0,300,20 " + Hex(0x111111) + " shadow"}));
    List().Enable(false);
    EXPECT_EQ(DrawRow(Group(2), CRect{0, 0, 300, 20}),
              (std::vector<std::string>{"text 'B' font3 align0 24,0,300,20 " + Hex(0x111111)}));
    List().Enable(true);
    ClickOKLater();
  }});
}

}  // namespace
