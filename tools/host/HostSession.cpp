/*
 * Carries one run from options to exit status in stages: the module's resources are read and
 * checked, the image and the settings are prepared, and only then is the module loaded and called.
 * CSession keeps what each stage leaves for the next, so the stages cannot trade places: the image
 * is checked against the PiPL, and settings against the terminology. A failing stage writes its
 * reason to the details and to the messages and ends the run. RunHostSession wraps the session,
 * turns exhausted memory into a status and collects the details last.
 */
#include "tools/host/HostSession.h"

#include <cctype>
#include <new>
#include <sstream>

#include "tools/host/DescriptorFile.h"
#include "tools/host/EnableCondition.h"
#include "tools/host/HostClock.h"
#include "tools/host/ParameterRanges.h"

namespace gm::filterhost {

using namespace gm::host;

namespace {

// CheckPipl compares the PiPL's kind with this and spells the same code in its error text, so the
// two change together.
constexpr uint32_t kKindFilter = FourCC("8BFM");
// When the PiPL has this property, InspectTerminology insists on a terminology whose event matches
// the registered one.
constexpr uint32_t kKeyScripting = FourCC("hstm");

// Two digits a byte, high half first, with a space between bytes: 1F 80 comes from the bytes 31
// and 128. An empty vector gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The rectangle is used only when the document has a mask. Left 10, top 5, right 40 and bottom 25
// read as "selection 30 x 20 at (10, 5)".
std::string DescribeDocument(const CHostImage& d, const Rect16& filterRect) {
  std::ostringstream out;
  out << d.width << " x " << d.height << ", " << ImageModeName(d.ImageMode()) << " (" << ColorModelName(d.model)
      << ", " << d.depth << "-bit), " << d.targets.size() << " target channel"
      << (d.targets.size() == 1 ? "" : "s");
  if (d.DeliversTransparency()) out << " and transparency";
  if (!d.mask.empty()) {
    out << ", selection " << (filterRect.right - filterRect.left) << " x " << (filterRect.bottom - filterRect.top)
        << " at (" << filterRect.left << ", " << filterRect.top << ")";
  }
  return out.str();
}

// The key as --set and --keys write it: four characters, quoted only when one is not
// a letter or digit.
std::string KeyText(uint32_t key) {
  // The high byte is the first character: 0x61626364 gives abcd. 0x61622064 holds a space, so the
  // whole key goes to CodeText instead.
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((key >> shift) & 0xFF);
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return CodeText(key);
  return text;
}

double SecondsSince(double started) { return HostSeconds() - started; }

// Serves a single run: it refers to the caller's four objects, which must outlive it, and
// RunModule moves the document out, so Run cannot be repeated on the same session.
class CSession {
 public:
  CSession(const CHostOptions& options, CHostEnvironment& env, CHostReport& report, CRunOutcome& outcome)
      : mOptions(options), mEnv(env), mReport(report), mOutcome(outcome) {}

  int Run() {
    if (!InspectModule()) return kExitCannotRun;
    // Listing needs the resources alone, so it ends before any image is read or the module is
    // loaded. The comma discards nothing but the void result of ListKeys.
    if (mOptions.keys) return ListKeys(), kExitSuccess;
    // Without an input there is no document to prepare; the run can still show the about box, and
    // RunModule then skips the filter.
    if (!mOptions.input.empty() && !PrepareDocument()) return kExitCannotRun;
    if (!PrepareDescriptor()) return kExitCannotRun;
    return RunModule();
  }

  // Returns a copy of the text so far, so it has to be taken after Run or OutOfMemory has added
  // its last line.
  std::string Details() const { return mOut.str(); }

  // A request for memory failed in the host itself; whatever was written goes through
  // a temporary file, so the input and the output are as they were.
  int OutOfMemory() {
    Fail("out of memory: the image needs more than this 32-bit host can hold (the input is untouched; no "
         "output was written)");
    return kExitOutOfMemory;
  }

 private:
  // Names given for display win over the real paths, but only for the input and the output. When
  // both are the same path, the input's display name is used.
  std::string Shown(const std::string& path) const {
    if (path == mOptions.input && !mOptions.shownInput.empty()) return mOptions.shownInput;
    if (path == mOptions.output && !mOptions.shownOutput.empty()) return mOptions.shownOutput;
    return ShownPath(path);
  }

  // The result is false in every case, so a bool stage can fail with a single return statement;
  // callers that return a status add it after a comma.
  bool Fail(const std::string& why) {
    mOut << "filterhost: " << why << "\n";
    mOutcome.messages.push_back(why);
    return false;
  }
  // A note for the reader of the report and for standard error.
  void Tell(const std::string& what) {
    mOut << "  note: " << what << "\n";
    mOutcome.messages.push_back(what);
  }

  bool InspectModule() {
    std::string error;
    if (!mEnv.ReadModuleResources(mOptions.module, mModule, error))
      return Fail("cannot read the module " + ShownPath(mOptions.module) + ": " + error);
    if (mModule.pipl.empty())
      return Fail("the module " + ShownPath(mOptions.module) + " has no PiPL resource (16001, language 1033)");
    // Parsing shows that the bytes can be read as a PiPL; CheckPipl then asks whether what they
    // say describes a filter this host can start.
    if (!ParsePipl(mModule.pipl.data(), mModule.pipl.size(), mPipl, error))
      return Fail("the module's PiPL is broken: " + error);
    if (!CheckPipl(mPipl, error)) return Fail("the module's PiPL " + error);
    // The version holds the major number in its high 16 bits and the minor in the low ones:
    // 0x00040003 prints as 4.3.
    mOut << "module: " << ShownPath(mOptions.module) << "\n  PiPL: filter \"" << mPipl.name << "\" in \"" << mPipl.category
         << "\", interface " << (mPipl.version >> 16) << "." << (mPipl.version & 0xFFFF) << ", entry "
         << mPipl.entryPoint << ", modes " << Hex(mPipl.modes) << "\n";
    if (!mPipl.enableCondition.empty()) mOut << "  enable condition: " << mPipl.enableCondition << "\n";
    return InspectTerminology();
  }

  bool InspectTerminology() {
    const bool scripted = mPipl.Find(kKeyScripting) != nullptr;
    // A missing terminology is an error only if 'hstm' refers to one. Otherwise mTerminology stays
    // empty, and ListKeys and CheckSetting look at hasTerminology to tell this case apart.
    if (!mModule.hasTerminology) {
      if (scripted)
        return Fail("the module's 'hstm' names terminology " + std::to_string(mPipl.terminologyId) +
                    ", which the module does not have");
      mOut << "  terminology: none\n";
      return true;
    }
    std::string error;
    if (!ParseTerminology(mModule.terminology.data(), mModule.terminology.size(), mTerminology, error))
      return Fail("the module's terminology is broken: " + error);
    // The event is compared only for a module with 'hstm'; a terminology without that property is
    // accepted as it is, since there is no registered event to hold it to.
    if (scripted && (mTerminology.eventClass != mPipl.hstmClass || mTerminology.eventId != mPipl.hstmEvent))
      return Fail("the terminology's event " + CodeText(mTerminology.eventClass) + " " + CodeText(mTerminology.eventId) +
                  " is not the one 'hstm' registers (" + CodeText(mPipl.hstmClass) + " " + CodeText(mPipl.hstmEvent) + ")");
    mOut << "  terminology: event " << CodeText(mTerminology.eventClass) << " " << CodeText(mTerminology.eventId)
         << " \"" << mTerminology.eventName << "\", " << mTerminology.parameters.size() << " parameters, "
         << mTerminology.enumerations.size() << " enumerations\n";
    return true;
  }

  // The settings keys, their names and ranges, as --keys lists them.
  void ListKeys() {
    std::ostringstream out;
    if (!mModule.hasTerminology) out << "the module has no terminology: it names no settings keys\n";
    for (const CTermParameter& p : mTerminology.parameters) {
      out << "  " << KeyText(p.key) << "  " << p.name;
      // A key without a known range is still listed, just without minimum, maximum and default.
      CParameterRange range;
      if (FindParameterRange(p.key, range))
        out << ", " << range.minimum << " to " << range.maximum << " (default " << range.defaultValue << ")";
      // An enumeration belongs to a parameter when their type codes are equal, so a parameter with
      // no matching enumeration gets no "one of" part.
      for (const CTermEnumeration& e : mTerminology.enumerations) {
        if (e.type != p.type) continue;
        out << ", one of:";
        // Comparing addresses finds the last element itself, so the comma is left out there even
        // if another value has the same contents.
        for (const CTermEnumValue& v : e.values) out << " " << KeyText(v.code) << " " << v.name << (&v == &e.values.back() ? "" : ",");
      }
      out << "\n";
    }
    mOutcome.line = out.str();
    mOut << "keys:\n" << mOutcome.line;
  }

  bool PrepareDocument() {
    std::string error;
    const std::string in = Shown(mOptions.input), out = Shown(mOptions.output);
    // The output's format comes from its name alone, so this test can precede every file access.
    if (ImageFormatForPath(mOptions.output) == EImageFormat::kUnknown)
      return Fail("cannot tell the format of " + out + " from its name (png, tif, jpg, bmp, pgm, ppm, pnm, pam)");
    // Found now, not after the whole render.
    if (!mEnv.CheckWritable(mOptions.output, error)) return Fail("cannot write " + out + ": " + error);
    // A CMYK file is filtered as RGB unless a mode is asked: filters take CMYK documents
    // one ink at a time (--mode cmyk1), which keeps the other inks as they are.
    const auto choose = [this](const CRaster& layout) {
      // Without a given mode the file's layout decides: one colour channel makes a gray document,
      // any other number an RGB one. Depth and target channel are passed on from the options as
      // they stand.
      CDocumentRequest request;
      request.model = mOptions.modeGiven ? mOptions.model
                                         : (layout.ColorChannels() == 1 ? EColorModel::kGray : EColorModel::kRGB);
      request.depth = mOptions.depth;
      request.targetChannel = mOptions.targetChannel;
      return request;
    };
    const double started = HostSeconds();
    CRaster layout;
    EReadFailure failure = EReadFailure::kNone;
    // The failure kind picks the wording: only a file that could not be read is reported with
    // "cannot read"; a file that was read but does not make the requested document gets the bare
    // reason.
    if (!mEnv.ReadDocument(mOptions.input, choose, mDocument, layout, failure, error))
      return Fail(failure == EReadFailure::kFile ? "cannot read " + in + ": " + error : in + ": " + error);
    mReport.FileTime("image read", SecondsSince(started));
    // Kept for FinishOutputs, which runs long after this local layout is gone and has to know
    // whether the input file had inks.
    mInputInks = layout.inks;
    if (!mOptions.mask.empty()) {
      const std::string mask = ShownPath(mOptions.mask);
      CRaster maskRaster;
      if (!mEnv.ReadImage(mOptions.mask, maskRaster, error)) return Fail("cannot read the mask " + mask + ": " + error);
      if (!BuildMask(maskRaster, mDocument.width, mDocument.height, mDocument.mask, error))
        return Fail("the mask " + mask + " does not fit: " + error);
      bool any = false;
      // One nonzero sample is enough. A mask of zeros only is refused here, before the module is
      // loaded.
      for (uint8_t m : mDocument.mask) any = any || m != 0;
      if (!any) return Fail("the mask " + mask + " selects nothing");
    }
    mOut << "image: " << in << ", " << DescribeDocument(mDocument, SelectionBounds(mDocument)) << "\n";
    std::string why;
    // Has to follow the mask: CheckEnabled counts a nonempty mask as a selection, and the enable
    // condition may depend on that.
    if (!CheckEnabled(mPipl, mDocument, why)) return Fail(why);
    mOut << "  enabled: " << why << "\n";
    return true;
  }

  bool PrepareDescriptor() {
    // Leaves mHasDescriptor false, so RunModule hands the host no descriptor at all, which is
    // different from handing it an empty one.
    if (mOptions.play.empty() && mOptions.settings.empty()) return true;
    CDescriptor descriptor;
    if (!mOptions.play.empty()) {
      std::string text, error;
      const std::string play = ShownPath(mOptions.play);
      if (!mEnv.ReadText(mOptions.play, text, error)) return Fail("cannot read " + play + ": " + error);
      if (!ParseDescriptorText(text, descriptor, error)) return Fail(play + ": " + error);
    }
    // Settings go in after the played file's keys. The first refused setting ends the stage before
    // mDescriptor is touched.
    for (const CSetting& setting : mOptions.settings) {
      if (!CheckSetting(setting)) return false;
      descriptor.PutInteger(setting.key, setting.value);
    }
    mOut << "descriptor passed: " << descriptor.Items().size() << " keys, playInfo " << mOptions.PlayInfo() << "\n";
    mDescriptor = std::move(descriptor);
    mHasDescriptor = true;
    return true;
  }

  // A key the module's terminology does not name is refused; a value outside the key's
  // range is said (the filter brings it into the range).
  bool CheckSetting(const CSetting& setting) {
    bool declared = false;
    for (const CTermParameter& p : mTerminology.parameters) declared = declared || p.key == setting.key;
    // With no terminology there is nothing to check a key against, so any key is accepted with a
    // note, and no range is looked up.
    if (!mModule.hasTerminology) {
      mOut << "  note: " << CodeText(setting.key) << " is not a parameter of the module's terminology\n";
      return true;
    }
    if (!declared) {
      std::string keys;
      for (const CTermParameter& p : mTerminology.parameters) {
        if (!keys.empty()) keys += ' ';
        keys += KeyText(p.key);
      }
      return Fail("--set " + KeyText(setting.key) + ": the filter has no such settings key; its keys are " + keys +
                  " (--keys lists them with their names and ranges)");
    }
    CParameterRange range;
    // Only the message is made here; PrepareDescriptor still puts the value as given. For a range
    // of 0 to 100, a setting of 150 is announced as 100 but passed as 150.
    if (FindParameterRange(setting.key, range) && (setting.value < range.minimum || setting.value > range.maximum)) {
      const int32_t used = setting.value < range.minimum ? range.minimum : range.maximum;
      Tell("--set " + KeyText(setting.key) + "=" + std::to_string(setting.value) + " is outside its range " +
           std::to_string(range.minimum) + " to " + std::to_string(range.maximum) + "; the filter uses " +
           std::to_string(used));
    }
    return true;
  }

  int RunModule() {
    std::string error;
    if (!mEnv.LoadModule(mOptions.module, mPipl.entryPoint, mModule, error))
      return Fail("cannot load the module: " + error), kExitCannotRun;
    if (mOptions.dialog) {
      // The window goes into the binding before the host is built from that binding below.
      mModule.binding.window = mEnv.OpenWindow("filterhost - " + mPipl.name, error);
      if (mModule.binding.window == 0) return Fail("cannot open the host window: " + error), kExitCannotRun;
    }
    CFilterHost host(mModule.binding, mEnv.Platform(), mReport);
    // Everything from here to the first Run call configures the host, so it has to be in place
    // before the module gets control.
    for (ESuite suite : mOptions.withheld) host.Withhold(suite);
    host.SetPlayInfo(int16_t(mOptions.PlayInfo()));
    if (mHasDescriptor) host.SetDescriptor(mDescriptor);
    if (mOptions.failAdvanceCall > 0) host.SetAdvanceFault(mOptions.failAdvanceCall, mOptions.failAdvanceCode);
    // The sink captures this session; the host is a local of this method, so it is gone before the
    // session is.
    if (mOptions.progress) host.SetProgressSink([this](int32_t done, int32_t total) { mEnv.ShowProgress(done, total); });
    host.SetPlanesFromZeroOnly(mOptions.planesFromZeroOnly);
    bool ok = true;
    if (mOptions.about) ok = host.RunAbout();
    const bool filter = !mOptions.input.empty();
    // Runs only if the about call went well. The document is moved into the host, so from here on
    // the pixels are read through host.Pixels() and not from mDocument.
    if (ok && filter) ok = host.RunFilter(std::move(mDocument));
    // Closing precedes the reading of errors and problems, so anything the report gains here still
    // counts in the exit status.
    host.Close();
    if (mOptions.progress) mEnv.ShowProgress(0, 0);
    if (filter && host.Pixels() != nullptr) {
      // The total is pixels times channels, with alpha as one more: 5000 pixels in three channels
      // with alpha make 20000 samples.
      mOut << "pixels: " << host.Pixels()->ChangedSamples() << " of "
           << host.Pixels()->Source().PixelCount() * (host.Pixels()->Source().channels.size() +
                                                      (host.Pixels()->Source().alpha.empty() ? 0 : 1))
           << " samples changed, " << host.Pixels()->AdvanceCalls() << " advanceState calls\n";
    }
    const int16_t failure = mReport.FirstError();
    const std::string unwritten = filter ? "; " + Shown(mOptions.output) + " was not written" : "";
    // A module error is looked at before ok, so a failed selector gives kExitModuleError even if
    // the host noted problems as well.
    if (failure != 0) {
      const char* selector = "";
      // Finds the first call with a nonzero result, to name the selector beside the error code.
      for (const CSelectorCall& call : mReport.Selectors()) {
        if (call.result == 0) continue;
        selector = CHostReport::SelectorName(call.selector);
        mOut << "result: " << DescribeResult(failure) << ": the " << selector << " call failed";
        break;
      }
      const std::vector<std::string> problems = mReport.Problems();
      if (!problems.empty()) mOut << "; the host noticed: " << problems.front();
      mOut << "\noutput: not written (the filter did not succeed)\n";
      mOutcome.messages.push_back(failure == kUserCanceledErr
                                      ? "the filter was cancelled" + unwritten
                                      : "the filter failed in its " + std::string(selector) + " call: " +
                                            DescribeResult(failure) + unwritten);
      return kExitModuleError;
    }
    // No selector returned an error, yet a Run call reported failure: the host itself ended the
    // run, and the first recorded problem serves as the reason.
    if (!ok) {
      mOut << "result: 0, but the host stopped the run: " << mReport.Problems().front()
           << "\noutput: not written\n";
      mOutcome.messages.push_back("the host stopped the filter: " + mReport.Problems().front() + unwritten);
      return kExitMisbehaved;
    }
    mOut << "result: 0 (no error)\n";
    // The outputs are written before the problems are weighed, so a module that finished but broke
    // rules still leaves its result, with kExitMisbehaved as the status.
    if (!FinishOutputs(host)) return kExitCannotRun;
    if (mReport.HasProblems()) {
      mOut << "warning: the module broke the host's rules: " << mReport.Problems().front() << "\n";
      mOutcome.messages.push_back("the filter succeeded but broke the host's rules: " + mReport.Problems().front());
      return kExitMisbehaved;
    }
    return kExitSuccess;
  }

  // The line a user sees: what was made of what, and where the time went.
  void Summarize(const CHostImage& d, const std::string& note) {
    std::ostringstream line;
    line << Shown(mOptions.input) << " -> " << Shown(mOptions.output) << ": " << d.width << " x " << d.height
         << " " << ColorModelName(d.model) << " " << d.depth << "-bit, filtered in "
         << SecondsText(mReport.SelectorSeconds()) << " (host procedures " << SecondsText(mReport.ProcedureSeconds())
         << ")";
    if (!note.empty()) line << "; " << note;
    mOutcome.line = line.str() + "\n";
  }

  bool FinishOutputs(CFilterHost& host) {
    std::string error;
    // Recording comes before the test for an input, so a run without an image still says what
    // became of the requested record file.
    if (!mOptions.record.empty()) {
      if (host.Recorded()) {
        if (!mEnv.WriteText(mOptions.record, FormatDescriptorText(*host.Recorded()), error))
          return Fail("cannot write " + ShownPath(mOptions.record) + ": " + error);
        mOut << "recorded: " << host.Recorded()->Items().size() << " keys to " << ShownPath(mOptions.record) << "\n";
      } else {
        mOut << "recorded: nothing (the module returned no descriptor; it writes one after its window "
                "closed with OK)\n";
      }
    }
    if (mOptions.input.empty()) return true;
    const CHostImage& result = host.Pixels()->Result();
    std::string note;
    // Set before writing, because the same string goes to WriteDocument, which can tell there what
    // the file format could not keep.
    if (mInputInks && result.model != EColorModel::kCMYK)
      note = "inks rebuilt from the RGB result with full black replacement; --mode cmyk1 filters one ink and keeps the others";
    const double started = HostSeconds();
    if (!mEnv.WriteDocument(mOptions.output, result, mInputInks, note, error))
      return Fail("cannot write " + Shown(mOptions.output) + ": " + error);
    mReport.FileTime("image written", SecondsSince(started));
    mOut << "output: " << Shown(mOptions.output);
    if (!note.empty()) mOut << " (" << note << ")";
    mOut << "\n";
    // Called last so that the line appears only for a file that was really written, with the final
    // note.
    Summarize(result, note);
    return true;
  }

  const CHostOptions& mOptions;
  CHostEnvironment& mEnv;
  CHostReport& mReport;
  CRunOutcome& mOutcome;
  // Grows through all stages and is never cleared, so after a failure it still shows how far the
  // run came.
  std::ostringstream mOut;
  CLoadedModule mModule;
  CPiplInfo mPipl;
  CTerminologyInfo mTerminology;
  CHostImage mDocument;
  CDescriptor mDescriptor;
  // Tells an empty descriptor that was asked for from none at all; mDescriptor alone cannot.
  bool mHasDescriptor = false;
  bool mInputInks = false;
};

}  // namespace

bool CHostEnvironment::ReadDocument(const std::string& path, const CDocumentChooser& choose, CHostImage& out,
                                    CRaster& layout, EReadFailure& failure, std::string& error) {
  CRaster raster;
  // The stage is set before it is tried, so an early return leaves failure naming the step that
  // went wrong: kFile for reading, kDocument for building.
  failure = EReadFailure::kFile;
  if (!ReadImage(path, raster, error)) return false;
  failure = EReadFailure::kDocument;
  layout = raster.Layout();
  // The chooser sees the layout first and then fixes model, depth and target, so the caller can
  // decide by what the file holds.
  if (!BuildDocument(raster, choose(layout), out, error)) return false;
  failure = EReadFailure::kNone;
  return true;
}

bool CHostEnvironment::WriteDocument(const std::string& path, const CHostImage& image, bool inks, std::string& note,
                                     std::string& error) {
  return WriteImage(path, DocumentToRaster(image, image.depth, inks), note, error);
}

bool CheckPipl(const CPiplInfo& pipl, std::string& error) {
  // The property must be present and hold the filter code; testing the field alone would not show
  // whether the PiPL stated it.
  if (pipl.Find(FourCC("kind")) == nullptr || pipl.kind != kKindFilter) {
    error = "does not declare a filter (kind " + CodeText(pipl.kind) + ", not '8BFM')";
    return false;
  }
  if (pipl.entryPoint.empty()) {
    error = "names no Windows entry point ('wx86')";
    return false;
  }
  return true;
}

bool CheckEnabled(const CPiplInfo& pipl, const CHostImage& document, std::string& why) {
  // The facts describe the document as it will be filtered, not the file: a CMYK file taken as RGB
  // is judged as RGB.
  CEnableFacts facts;
  facts.imageMode = document.ImageMode();
  facts.depth = document.depth;
  facts.targetChannels = int32_t(document.targets.size());
  facts.hasSelection = !document.mask.empty();
  facts.hasTransparency = document.DeliversTransparency();
  const std::string image = ImageModeName(facts.imageMode) + " with " + std::to_string(facts.targetChannels) +
                            " target channel" + (facts.targetChannels == 1 ? "" : "s");
  // Worked out ahead of both branches: with an enable condition it only adds a remark, without one
  // it decides.
  const bool modeAllows = ModeBytesAllow(pipl.modes.data(), pipl.modes.size(), facts.imageMode);
  if (!pipl.enableCondition.empty()) {
    bool enabled = false;
    std::string error;
    if (!EvaluateEnableCondition(pipl.enableCondition, facts, enabled, error)) {
      why = "the module's enable condition is broken: " + error;
      return false;
    }
    if (!enabled) {
      why = "the module is not enabled for " + image + " (its enable condition says no)";
      return false;
    }
    why = "yes, by the enable condition";
    if (pipl.modes.size() >= 2 && !modeAllows) why += " (its 'mode' bytes do not list " + ImageModeName(facts.imageMode) + ")";
    return true;
  }
  // Fewer than two mode bytes count as no statement, and such a module is allowed for every image.
  // On success too, why is filled, since the session prints it.
  if (pipl.modes.size() >= 2) {
    if (!modeAllows) {
      why = "the module is not enabled for " + image + " (its 'mode' bytes do not list it)";
      return false;
    }
    why = "yes, by the 'mode' bytes";
    return true;
  }
  why = "yes (the PiPL states no modes)";
  return true;
}

int RunHostSession(const CHostOptions& options, CHostEnvironment& environment, CHostReport& report,
                   CRunOutcome& outcome) {
  outcome = CRunOutcome{};
  CSession session(options, environment, report, outcome);
  // The session is built outside the try block so that the handler can still use it to record the
  // shortage. Only std::bad_alloc is caught; any other exception passes to the caller.
  int status = kExitCannotRun;
  try {
    status = session.Run();
  } catch (const std::bad_alloc&) {
    status = session.OutOfMemory();
  }
  outcome.details = session.Details();
  return status;
}

std::string ShownPath(const std::string& path) {
  // Only a drive Z: path with a backslash after the colon is changed; shorter names and other
  // drives come back as they are.
  if (path.size() < 3 || (path[0] != 'Z' && path[0] != 'z') || path[1] != ':' || path[2] != '\\') return path;
  // Dropping two characters keeps the first backslash, which becomes the root slash: Z:\home\a.png
  // turns into /home/a.png.
  std::string shown = path.substr(2);
  for (char& c : shown)
    if (c == '\\') c = '/';
  return shown;
}

}  // namespace gm::filterhost
