/*
 * Connects the application to the plug-in host: pixels come in through a provider over the filter
 * record, and parameter values pass both ways through the scripting descriptor. LoadLastUsed
 * layers the descriptor over the saved values and sets the silent flag, which SaveLastUsed and
 * IsOutputToCurrentLayer read later. A small adapter lets the descriptor code read, write and
 * apply presets without knowing the session or the preset file format.
 */
#include "app/PSPluginApplication.h"

#include "app/FilterParameterSchema.h"
#include "host/DescriptorAdapters.h"
#include "host/Platform.h"
#include "host/PluginGlobals.h"
#include "image/GenericMemoryAllocator.h"
#include "image/HostColorSpace.h"
#include "image/ImagePSDataProvider.h"
#include "model/PresetFile.h"
#include "toolkit/ControlDraw.h"

namespace {

constexpr int32_t kCnRnId = 'cnRn';

void TraceProviderText(const char* text) { DebugTrace("%s", text); }

CHostColorSpace& GetHostColorSpace() {
  // Built on the first call and kept for later ones, so gColorSpaceSuite has to be set before a
  // provider is first created.
  static CHostColorSpace colorSpace(gColorSpaceSuite);
  return colorSpace;
}

// What the descriptor reader and writer need of the presets: the preset text is the
// preset files' format, read and written against the session's definitions; applying
// a preset goes through the session.
class CApplicationScriptPresets final : public CScriptPresets {
 public:
  explicit CApplicationScriptPresets(CApplication& application) : mApplication(application) {}

  bool ReadPresetText(std::string_view text, const CValueList& definitions,
                      CValueDataList& preset) override {
    // Parsing goes into a scratch preset, so text that fails to parse leaves the caller's preset
    // untouched. Only the elements and the id are handed back.
    CPreset read(&mApplication);
    // The leading :: picks the free function; without it the name would find this method.
    if (!::ReadPresetText(read, text, MakeContext(definitions))) return false;
    preset.SetElements(read.GetElements());
    preset.SetId(read.GetId());
    return true;
  }
  void WritePresetText(const CValueDataList& preset, const CValueList& definitions,
                       uint32_t mask, std::string& out) override {
    CPreset written(&mApplication, std::string(), std::string(), std::string(), preset);
    // The id is not among the constructor's arguments and has to be carried over separately.
    written.SetId(preset.GetId());
    ::WritePresetText(written, out, MakeContext(definitions), mask);
  }
  bool ApplyPreset(int32_t code) override { return mApplication.GetSession().ApplyPreset(code); }

 private:
  // The application's context, read and written against the definitions given.
  CPresetFileContext MakeContext(const CValueList& definitions) const {
    // Works on a copy, so the application's own context keeps its definitions. The copy only
    // points at the list given, which must outlive its use.
    CPresetFileContext context = mApplication.GetPresetFileContext();
    context.definitions = &definitions;
    return context;
  }

  CApplication& mApplication;
};

}  // namespace

CPSPluginApplication::~CPSPluginApplication() = default;

void CPSPluginApplication::LoadLastUsed() {
  // Cleared before loading, so that a flag left by an earlier call is not in force while the saved
  // values load.
  SetSilent(false);
  CApplication::LoadLastUsed();
  ReadDescriptor();
  CSession& session = GetSession();
  // Taken last, so the start values include what the descriptor changed. The result of
  // ReadDescriptor is not checked, and the copy is made after a host error too.
  CopyValueDataFromValues(session.GetStartValues(), session.GetValues());
}

void CPSPluginApplication::SaveLastUsed() {
  CApplication::SaveLastUsed();
  if (!IsSilent()) WriteDescriptor();
}

std::unique_ptr<CImageDataProvider> CPSPluginApplication::CreateDataProvider() {
  CImagePSHostLinks links;
  links.record = gFilterRecord;
  links.colorSpace = &GetHostColorSpace();
  links.trace = TraceProviderText;
  links.display = GetTileDisplay();
  return std::make_unique<CImagePSDataProvider>(*GetAllocator(), *this, links);
}

int32_t CPSPluginApplication::GetSettingsValueId() const { return kPresetSelectorId; }

bool CPSPluginApplication::IsCnRnOn() const {
  // With no value of this id in the list, the answer is false.
  const CValue* value = FindValueById(GetSession().GetValues(), kCnRnId);
  return value != nullptr && value->GetCurrentValue() == 1;
}

bool CPSPluginApplication::IsOutputToCurrentLayer() const {
  if (IsSilent()) return true;
  const CValue* destination = FindValueById(GetSession().GetValues(), kOutputDestinationId);
  return destination == nullptr || destination->GetCurrentValue() == kOutputToCurrentLayer;
}

bool CPSPluginApplication::ReadDescriptor() {
  CApplicationScriptPresets presets(*this);
  // Stays true unless the reader changes it, so a descriptor that says nothing about the dialog
  // leaves the call not silent.
  bool showDialog = true;
  const int32_t error = ReadScriptParameters(GetSession().GetValues(), presets, showDialog);
  // Set even when the reader reports an error.
  SetSilent(!showDialog);
  return error == 0;
}

bool CPSPluginApplication::WriteDescriptor() {
  CApplicationScriptPresets presets(*this);
  return WriteScriptParameters(GetSession().GetValues(), presets) == 0;
}
