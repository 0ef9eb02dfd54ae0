// Recording a call with the window in the emulated host and playing the recording
// back without it: the played call ends with the recorded values and renders the same
// image, and every descriptor object and handle is given back after each call.
//
// The window is the real one, closed with OK by a UI script as a user who accepts what
// it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eSupport.h"
#include "WindowRuns.h"
#include "app/FilterParameterSchema.h"
#include "app/GMApplication.h"
#include "app/PSPluginApplication.h"
#include "model/PresetFile.h"
#include "tools/host/DescriptorFile.h"
#include "tools/host/win32/Win32Files.h"

using namespace gm::filterhost;
using namespace gm::filterhost::e2e;

namespace {

constexpr unsigned long kExitSuccess = 0;

// The filter window opens and its OK button is clicked.
CHostRun RunWithWindowOK(const std::string& name, const std::vector<std::string>& args) {
  return RunWindow(name, ClickInWindow(Utf8(u8"好")), args);
}

void ExpectBalanced(const CHostRun& run) {
  EXPECT_TRUE(run.Says("start: result 0")) << run.output;
  EXPECT_TRUE(run.Says("problems: none")) << run.output;
  EXPECT_TRUE(run.Says("action descriptors: made")) << run.output;
  EXPECT_FALSE(run.Says("STILL HELD")) << run.output;
  EXPECT_FALSE(run.Says("LEAKED")) << run.output;
}

CDescriptor ReadDescriptorFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  CDescriptor descriptor;
  EXPECT_TRUE(ReadFileBytes(Utf8ToWide(path), bytes, error)) << error;
  EXPECT_TRUE(ParseDescriptorText(std::string(bytes.begin(), bytes.end()), descriptor, error)) << error;
  return descriptor;
}

std::string PresetTextOf(const CDescriptor& descriptor) {
  const CDescriptorItem* item = descriptor.Find(gm::host::FourCC("pdRw"));
  return item != nullptr ? std::string(item->data.begin(), item->data.end()) : std::string();
}

// The values a preset text holds, read against the product's definitions.
class CPresetValues {
 public:
  explicit CPresetValues(const std::string& text) {
    CGMApplication product(&mApplication);
    product.DefineParameters();
    read = ReadPresetText(mPreset, text, mApplication.GetPresetFileContext());
  }
  // The value of the id, or `none` when the text lacks it.
  int32_t ValueOf(int32_t id, int32_t none = -99999) const {
    const CValueData* value = FindValueDataById(mPreset, id);
    return value != nullptr ? value->GetCurrentValue() : none;
  }
  size_t Count() const { return mPreset.GetCount(); }

  bool read = false;

 private:
  CPSPluginApplication mApplication;
  CPreset mPreset;
};

TEST(RecordAndPlay, APlayedRecordingEndsWithTheRecordedValuesAndRendersTheSameImage) {
  const CRaster raster = MakeRaster(97, 61, 3, 8, 2718);
  const std::string in = WorkFile("record-in.pnm");
  ASSERT_TRUE(WriteRaster(in, raster));
  const std::string recorded = WorkFile("recorded.txt"), again = WorkFile("recorded-again.txt");
  const std::string recordOut = WorkFile("record-out.pnm"), playOut = WorkFile("play-out.pnm"),
                    againOut = WorkFile("again-out.pnm");

  // A script sets some values and shows the window; the user closes it with OK.
  CHostRun run = RunWithWindowOK("record", {"--set", "stvK=35", "--set", "stvB=4", "--set", "stvA=2", "--set",
                                            "st4S=7", "--record", recorded, in, recordOut});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  ExpectBalanced(run);
  EXPECT_TRUE(run.Says("recorded: 3 keys")) << run.output;
  const CDescriptor recording = ReadDescriptorFile(recorded);
  const CPresetValues values(PresetTextOf(recording));
  ASSERT_TRUE(values.read) << PresetTextOf(recording);
  EXPECT_EQ(values.Count(), 47u);
  EXPECT_EQ(values.ValueOf('stvK'), 35);
  EXPECT_EQ(values.ValueOf('stvB'), 4);
  EXPECT_EQ(values.ValueOf('stvA'), 2);
  EXPECT_EQ(values.ValueOf('st4S'), 7);

  // Played without the window: nothing is recorded, and the image is the one the
  // recorded call rendered.
  run = RunHost(GM_FILTER_MODULE, {"--play", recorded, "--play-info", "2", "--record", WorkFile("silent.txt"),
                                   in, playOut});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  ExpectBalanced(run);
  EXPECT_TRUE(run.Says("descriptor passed: 3 keys, playInfo 2")) << run.output;
  EXPECT_TRUE(run.Says("recorded: nothing")) << run.output;
  CRaster recordImage, playImage;
  ASSERT_TRUE(ReadRaster(recordOut, recordImage));
  ASSERT_TRUE(ReadRaster(playOut, playImage));
  EXPECT_TRUE(playImage.samples == recordImage.samples);

  // Played with the window and recorded again: the call ended with exactly the
  // recorded values, every parameter included.
  run = RunWithWindowOK("again", {"--play", recorded, "--record", again, in, againOut});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  ExpectBalanced(run);
  EXPECT_EQ(PresetTextOf(ReadDescriptorFile(again)), PresetTextOf(recording)) << run.output;
  EXPECT_TRUE(ReadDescriptorFile(again) == recording);
  CRaster againImage;
  ASSERT_TRUE(ReadRaster(againOut, againImage));
  EXPECT_TRUE(againImage.samples == recordImage.samples);

  // The values make the image: the same call with another reduction renders another.
  const std::string otherOut = WorkFile("other-out.pnm");
  run = RunHost(GM_FILTER_MODULE, {"--play", recorded, "--set", "stvK=100", "--play-info", "2", in, otherOut});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  CRaster otherImage;
  ASSERT_TRUE(ReadRaster(otherOut, otherImage));
  EXPECT_FALSE(otherImage.samples == recordImage.samples);
}

// A recording made with the window plays without it on a call that says so
// (playInfo 0).
TEST(RecordAndPlay, TheRealModulePlaysTheRecordingSilently) {
  const CRaster raster = MakeRaster(40, 30, 3, 8, 31);
  const std::string in = WorkFile("module-in.pnm"), recorded = WorkFile("module-recorded.txt");
  ASSERT_TRUE(WriteRaster(in, raster));
  CHostRun run = RunWithWindowOK("module", {"--set", "stvK=20", "--record", recorded, in,
                                            WorkFile("module-record-out.pnm")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  run = RunHost(GM_FILTER_MODULE, {"--play", recorded, "--play-info", "0", in, WorkFile("module-play-out.pnm")});
  ASSERT_EQ(run.exit, kExitSuccess) << run.output;
  ExpectBalanced(run);
  EXPECT_TRUE(run.Says("descriptor passed: 3 keys, playInfo 0")) << run.output;
  CRaster recordImage, playImage;
  ASSERT_TRUE(ReadRaster(WorkFile("module-record-out.pnm"), recordImage));
  ASSERT_TRUE(ReadRaster(WorkFile("module-play-out.pnm"), playImage));
  EXPECT_TRUE(playImage.samples == recordImage.samples);
}

}  // namespace
