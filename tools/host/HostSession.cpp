#include "tools/host/HostSession.h"

#include <new>
#include <sstream>

#include "tools/host/DescriptorFile.h"
#include "tools/host/EnableCondition.h"

namespace gm::filterhost {

using namespace gm::host;

namespace {

constexpr uint32_t kKindFilter = FourCC("8BFM");
constexpr uint32_t kKeyScripting = FourCC("hstm");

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

class CSession {
 public:
  CSession(const CHostOptions& options, CHostEnvironment& env, CHostReport& report)
      : mOptions(options), mEnv(env), mReport(report) {}

  int Run() {
    if (!InspectModule()) return kExitCannotRun;
    if (!mOptions.input.empty() && !PrepareDocument()) return kExitCannotRun;
    if (!PrepareDescriptor()) return kExitCannotRun;
    return RunModule();
  }

  std::string Summary() const { return mOut.str(); }

  // A request for memory failed in the host itself; whatever was written goes through
  // a temporary file, so the input and the output are as they were.
  int OutOfMemory() {
    Fail("out of memory: the image needs more than this 32-bit host can hold (the input is untouched; no "
         "output was written)");
    return kExitOutOfMemory;
  }

 private:
  bool Fail(const std::string& why) {
    mOut << "filterhost: " << why << "\n";
    return false;
  }

  bool InspectModule() {
    std::string error;
    if (!mEnv.ReadModuleResources(mOptions.module, mModule, error))
      return Fail("cannot read the module " + mOptions.module + ": " + error);
    if (mModule.pipl.empty()) return Fail("the module " + mOptions.module + " has no PiPL resource (16001, language 1033)");
    if (!ParsePipl(mModule.pipl.data(), mModule.pipl.size(), mPipl, error))
      return Fail("the module's PiPL is broken: " + error);
    if (!CheckPipl(mPipl, error)) return Fail("the module's PiPL " + error);
    mOut << "module: " << mOptions.module << "\n  PiPL: filter \"" << mPipl.name << "\" in \"" << mPipl.category
         << "\", interface " << (mPipl.version >> 16) << "." << (mPipl.version & 0xFFFF) << ", entry "
         << mPipl.entryPoint << ", modes " << Hex(mPipl.modes) << "\n";
    if (!mPipl.enableCondition.empty()) mOut << "  enable condition: " << mPipl.enableCondition << "\n";
    return InspectTerminology();
  }

  bool InspectTerminology() {
    const bool scripted = mPipl.Find(kKeyScripting) != nullptr;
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
    if (scripted && (mTerminology.eventClass != mPipl.hstmClass || mTerminology.eventId != mPipl.hstmEvent))
      return Fail("the terminology's event " + CodeText(mTerminology.eventClass) + " " + CodeText(mTerminology.eventId) +
                  " is not the one 'hstm' registers (" + CodeText(mPipl.hstmClass) + " " + CodeText(mPipl.hstmEvent) + ")");
    mOut << "  terminology: event " << CodeText(mTerminology.eventClass) << " " << CodeText(mTerminology.eventId)
         << " \"" << mTerminology.eventName << "\", " << mTerminology.parameters.size() << " parameters, "
         << mTerminology.enumerations.size() << " enumerations\n";
    return true;
  }

  bool PrepareDocument() {
    std::string error;
    CRaster raster;
    if (!mEnv.ReadImage(mOptions.input, raster, error)) return Fail("cannot read " + mOptions.input + ": " + error);
    if (ImageFormatForPath(mOptions.output) == EImageFormat::kUnknown)
      return Fail("cannot tell the format of " + mOptions.output + " (png, tif, jpg, bmp, pgm, ppm, pnm, pam)");
    CDocumentRequest request;
    mInputInks = raster.inks;
    // A CMYK file is filtered as RGB unless a mode is asked: filters take CMYK documents
    // one ink at a time (--mode cmyk1), which keeps the other inks as they are.
    request.model = mOptions.modeGiven ? mOptions.model
                                       : (raster.ColorChannels() == 1 ? EColorModel::kGray : EColorModel::kRGB);
    request.depth = mOptions.depth;
    request.targetChannel = mOptions.targetChannel;
    if (!BuildDocument(raster, request, mDocument, error)) return Fail(mOptions.input + ": " + error);
    if (!mOptions.mask.empty()) {
      CRaster maskRaster;
      if (!mEnv.ReadImage(mOptions.mask, maskRaster, error)) return Fail("cannot read the mask " + mOptions.mask + ": " + error);
      if (!BuildMask(maskRaster, mDocument.width, mDocument.height, mDocument.mask, error))
        return Fail("the mask " + mOptions.mask + " does not fit: " + error);
      bool any = false;
      for (uint8_t m : mDocument.mask) any = any || m != 0;
      if (!any) return Fail("the mask " + mOptions.mask + " selects nothing");
    }
    mOut << "image: " << mOptions.input << ", " << DescribeDocument(mDocument, SelectionBounds(mDocument)) << "\n";
    std::string why;
    if (!CheckEnabled(mPipl, mDocument, why)) return Fail(why);
    mOut << "  enabled: " << why << "\n";
    return true;
  }

  bool PrepareDescriptor() {
    if (mOptions.play.empty() && mOptions.settings.empty()) return true;
    CDescriptor descriptor;
    if (!mOptions.play.empty()) {
      std::string text, error;
      if (!mEnv.ReadText(mOptions.play, text, error)) return Fail("cannot read " + mOptions.play + ": " + error);
      if (!ParseDescriptorText(text, descriptor, error)) return Fail(mOptions.play + ": " + error);
    }
    for (const CSetting& setting : mOptions.settings) {
      descriptor.PutInteger(setting.key, setting.value);
      bool declared = false;
      for (const CTermParameter& p : mTerminology.parameters) declared = declared || p.key == setting.key;
      if (!declared) mOut << "  note: " << CodeText(setting.key) << " is not a parameter of the module's terminology\n";
    }
    mOut << "descriptor passed: " << descriptor.Items().size() << " keys, playInfo " << mOptions.PlayInfo() << "\n";
    mDescriptor = std::move(descriptor);
    mHasDescriptor = true;
    return true;
  }

  int RunModule() {
    std::string error;
    if (!mEnv.LoadModule(mOptions.module, mPipl.entryPoint, mModule, error))
      return Fail("cannot load the module: " + error), kExitCannotRun;
    if (mOptions.dialog) {
      mModule.binding.window = mEnv.OpenWindow("filterhost - " + mPipl.name, error);
      if (mModule.binding.window == 0) return Fail("cannot open the host window: " + error), kExitCannotRun;
    }
    CFilterHost host(mModule.binding, mEnv.Platform(), mReport);
    for (ESuite suite : mOptions.withheld) host.Withhold(suite);
    host.SetPlayInfo(int16_t(mOptions.PlayInfo()));
    if (mHasDescriptor) host.SetDescriptor(mDescriptor);
    if (mOptions.failAdvanceCall > 0) host.SetAdvanceFault(mOptions.failAdvanceCall, mOptions.failAdvanceCode);
    host.SetPlanesFromZeroOnly(mOptions.planesFromZeroOnly);
    bool ok = true;
    if (mOptions.about) ok = host.RunAbout();
    const bool filter = !mOptions.input.empty();
    if (ok && filter) ok = host.RunFilter(std::move(mDocument));
    host.Close();
    if (filter && host.Pixels() != nullptr) {
      mOut << "pixels: " << host.Pixels()->ChangedSamples() << " of "
           << host.Pixels()->Source().PixelCount() * (host.Pixels()->Source().channels.size() +
                                                      (host.Pixels()->Source().alpha.empty() ? 0 : 1))
           << " samples changed, " << host.Pixels()->AdvanceCalls() << " advanceState calls\n";
    }
    const int16_t failure = mReport.FirstError();
    if (failure != 0) {
      for (const CSelectorCall& call : mReport.Selectors()) {
        if (call.result == 0) continue;
        mOut << "result: " << DescribeResult(failure) << ": the " << CHostReport::SelectorName(call.selector)
             << " call failed";
        break;
      }
      const std::vector<std::string> problems = mReport.Problems();
      if (!problems.empty()) mOut << "; the host noticed: " << problems.front();
      mOut << "\noutput: not written (the filter did not succeed)\n";
      return kExitModuleError;
    }
    if (!ok) {
      mOut << "result: 0, but the host stopped the run: " << mReport.Problems().front()
           << "\noutput: not written\n";
      return kExitMisbehaved;
    }
    mOut << "result: 0 (no error)\n";
    if (!FinishOutputs(host)) return kExitCannotRun;
    if (mReport.HasProblems()) {
      mOut << "warning: the module broke the host's rules: " << mReport.Problems().front() << "\n";
      return kExitMisbehaved;
    }
    return kExitSuccess;
  }

  bool FinishOutputs(CFilterHost& host) {
    std::string error;
    if (!mOptions.record.empty()) {
      if (host.Recorded()) {
        if (!mEnv.WriteText(mOptions.record, FormatDescriptorText(*host.Recorded()), error))
          return Fail("cannot write " + mOptions.record + ": " + error);
        mOut << "recorded: " << host.Recorded()->Items().size() << " keys to " << mOptions.record << "\n";
      } else {
        mOut << "recorded: nothing (the module returned no descriptor; it writes one after its window "
                "closed with OK)\n";
      }
    }
    if (mOptions.input.empty()) return true;
    const CHostImage& result = host.Pixels()->Result();
    const CRaster raster = DocumentToRaster(result, result.depth, mInputInks);
    std::string note;
    if (mInputInks && result.model != EColorModel::kCMYK)
      note = "inks rebuilt from the RGB result with full black replacement; --mode cmyk1 filters one ink and keeps the others";
    if (!mEnv.WriteImage(mOptions.output, raster, note, error)) return Fail("cannot write " + mOptions.output + ": " + error);
    mOut << "output: " << mOptions.output;
    if (!note.empty()) mOut << " (" << note << ")";
    mOut << "\n";
    return true;
  }

  const CHostOptions& mOptions;
  CHostEnvironment& mEnv;
  CHostReport& mReport;
  std::ostringstream mOut;
  CLoadedModule mModule;
  CPiplInfo mPipl;
  CTerminologyInfo mTerminology;
  CHostImage mDocument;
  CDescriptor mDescriptor;
  bool mHasDescriptor = false;
  bool mInputInks = false;
};

}  // namespace

bool CheckPipl(const CPiplInfo& pipl, std::string& error) {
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
  CEnableFacts facts;
  facts.imageMode = document.ImageMode();
  facts.depth = document.depth;
  facts.targetChannels = int32_t(document.targets.size());
  facts.hasSelection = !document.mask.empty();
  facts.hasTransparency = document.DeliversTransparency();
  const std::string image = ImageModeName(facts.imageMode) + " with " + std::to_string(facts.targetChannels) +
                            " target channel" + (facts.targetChannels == 1 ? "" : "s");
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
                   std::string& summary) {
  CSession session(options, environment, report);
  int status = kExitCannotRun;
  try {
    status = session.Run();
  } catch (const std::bad_alloc&) {
    status = session.OutOfMemory();
  }
  summary = session.Summary();
  return status;
}

}  // namespace gm::filterhost
