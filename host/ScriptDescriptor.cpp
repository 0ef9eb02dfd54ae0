#include "host/ScriptDescriptor.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "model/ValueSerializer.h"

using gm::host::FourCC;

namespace {

// ---- Enumerations ------------------------------------------------------------------

struct CEnumCode {
  uint32_t code;
  int32_t value;
};

constexpr CEnumCode kCodesTpPd[] = {
    {FourCC("pdAu"), 0}, {FourCC("pdHi"), 1}, {FourCC("pdNm"), 2}, {FourCC("pdLw"), 3}};
constexpr CEnumCode kCodesTpPu[] = {
    {FourCC("slLA"), 0}, {FourCC("slLO"), 1}, {FourCC("slAO"), 2}, {FourCC("slDs"), 3}};
constexpr CEnumCode kCodesTpPs[] = {
    {FourCC("psAu"), 0}, {FourCC("psSm"), 1}, {FourCC("psMd"), 2}, {FourCC("psLg"), 3}};
constexpr CEnumCode kCodesTpGs[] = {{FourCC("gsDn"), 1}};
constexpr CEnumCode kCodesTpOt[] = {{FourCC("otBw"), 1}};
constexpr CEnumCode kCodesTpMm[] = {{FourCC("mmBl"), 2}, {FourCC("mmWt"), 1}};
constexpr CEnumCode kCodesTpPt[] = {
    {FourCC("dtFi"), 1}, {FourCC("dtMe"), 2}, {FourCC("dtML"), 3}, {FourCC("dtLg"), 4}};

// The listed value of the code; any other code stands for 0.
template <size_t N>
int32_t LookUpCode(const CEnumCode (&codes)[N], uint32_t code) {
  for (const CEnumCode& entry : codes) {
    if (entry.code == code) return entry.value;
  }
  return 0;
}

// Series of consecutive codes count from their first one. The difference is taken
// modulo 2^32, so a code far above the series gives a number that the definition's
// range then clamps.
int32_t CountFrom(uint32_t code, uint32_t first, int32_t below) {
  return code >= first ? static_cast<int32_t>(code - first) : below;
}

// ---- Numbers -----------------------------------------------------------------------

// A script's number may be anything a double holds; conversion saturates, and a
// number that is none counts as 0.
int32_t TruncateToInt32(double number) {
  if (std::isnan(number)) return 0;
  if (number >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (number <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(number);
}

// Descriptor numbers are in steps of the definition; a definition without a usable
// step counts in ones.
int32_t StepOf(const CValue& definition) {
  return definition.GetStep() > 0 ? definition.GetStep() : 1;
}

int32_t CurrentValueOr(const CValueList& values, uint32_t id, int32_t fallback) {
  const CValue* value = FindValueById(values, static_cast<int32_t>(id));
  return value != nullptr ? value->GetCurrentValue() : fallback;
}

// ---- Reading -----------------------------------------------------------------------

// Keys that our recordings and our terminology hold besides the parameters. The
// preset text and 'cnRn' are read before the keys; the others carry nothing we use.
bool IsOwnKey(uint32_t key) {
  return key == kScriptKeyPresetText || key == kScriptKeyOutput || key == kScriptKeyOpacity ||
         key == kScriptKeyCnRn || key == kScriptKeySelfLearning || key == kScriptKeyProfile;
}

// The type the definition's values are written as when the descriptor holds a type
// the reader does not take; the host then answers with its own error.
uint32_t DefinitionType(const CValue& definition) {
  if (definition.GetKind() == CValueKind::kPercent) return kScriptTypeUnitFloat;
  if (definition.GetMin() == 0 && definition.GetMax() == 1) return kScriptTypeBoolean;
  return kScriptTypeInteger;
}

// Reads the current key's number in the definition's units, by the type the
// descriptor holds: the terminology declares most parameters as integers while our
// window's reductions are percentages, and a script may carry either form.
int32_t ReadKeyNumber(CScriptDescriptorSource& source, const CValue& definition, uint32_t type,
                      int32_t& number) {
  if (type != kScriptTypeInteger && type != kScriptTypeUnitFloat && type != kScriptTypeBoolean)
    type = DefinitionType(definition);
  int32_t error = 0;
  if (type == kScriptTypeUnitFloat) {
    double value = 0;
    error = source.ReadUnitFloat(value);
    if (error == 0) number = TruncateToInt32(value / StepOf(definition));
  } else if (type == kScriptTypeBoolean) {
    bool value = false;
    error = source.ReadBoolean(value);
    if (error == 0) number = value ? 1 : 0;
  } else {
    int32_t value = 0;
    error = source.ReadInteger(value);
    if (error == 0) number = value / StepOf(definition);
  }
  return error;
}

bool IsFactoryPresetChoice(uint32_t key, uint32_t enumType, uint32_t code) {
  return key == kScriptKeyPreset && enumType == kScriptEnumPresets && code >= kScriptFirstFactoryPreset &&
         code <= kScriptLastFactoryPreset;
}

// One key of the key reading. The value starts from its default, so what the script
// gives replaces the last-used value, and a read that fails leaves the default.
int32_t ReadParameterKey(CScriptDescriptorSource& source, CValueList& values, CScriptPresets& presets,
                         uint32_t key, uint32_t type) {
  CValue* value = FindValueById(values, static_cast<int32_t>(key));
  if (value == nullptr) return IsOwnKey(key) ? 0 : gm::host::kErrUnknownKey;
  value->ResetToDefault();
  int32_t number = 0;
  if (type == kScriptTypeEnumerated) {
    uint32_t enumType = 0, code = 0;
    const int32_t error = source.GetEnumerated(key, enumType, code);
    if (error != 0) return error;
    // A script that names a factory preset in the preset selector gets that preset;
    // the selector then holds the preset's code, which lies outside its range as
    // every preset id does.
    if (IsFactoryPresetChoice(key, enumType, code) && presets.ApplyPreset(static_cast<int32_t>(code))) {
      if (CValue* selector = FindValueById(values, static_cast<int32_t>(key)))
        selector->SetCurrentValue(static_cast<int32_t>(code));
      return 0;
    }
    number = DecodeScriptEnum(code, enumType);
  } else {
    const int32_t error = ReadKeyNumber(source, *value, type, number);
    if (error != 0) return error;
  }
  value->SetCurrentValue(ClampToDefinition(*value, number));
  return 0;
}

int32_t ReadParameterKeys(CScriptDescriptorSource& source, CValueList& values, CScriptPresets& presets) {
  std::vector<uint32_t> keys;
  keys.reserve(values.GetCount() + 2);
  for (const CValue& value : values) keys.push_back(static_cast<uint32_t>(value.GetId()));
  keys.push_back(kScriptKeyProfile);
  keys.push_back(0);

  int32_t error = 0;
  if (source.OpenKeys(keys)) {
    uint32_t key = 0, type = 0;
    while (error == 0 && source.NextKey(key, type)) error = ReadParameterKey(source, values, presets, key, type);
    source.CloseKeys();
  }
  source.DisposeDescriptor();
  return error;
}

// The preset text of 'pdRw', or an empty text when there is none to take. The text
// comes with its length and may hold any bytes.
std::string ReadPresetText(CScriptDescriptorSource& source) {
  std::string text;
  if (!source.HasKey(kScriptKeyPresetText)) return text;
  int32_t length = 0;
  if (source.GetDataLength(kScriptKeyPresetText, length) != 0 || length <= 0 ||
      length > kMaxScriptPresetText) {
    return text;
  }
  text.assign(static_cast<size_t>(length), '\0');
  if (source.GetData(kScriptKeyPresetText, text.data()) != 0) text.clear();
  return text;
}

bool ReadCnRnOn(CScriptDescriptorSource& source) {
  if (!source.HasKey(kScriptKeyCnRn)) return false;
  int32_t value = 0;
  return source.GetInteger(kScriptKeyCnRn, value) == 0 && value == 1;
}

// Text that is not a preset changes nothing, not even the preset selector.
void ApplyPresetText(std::string_view text, CValueList& values, CScriptPresets& presets) {
  CValueDataList preset;
  if (!presets.ReadPresetText(text, values, preset)) return;
  values.SetFromDataList(preset);
  if (CValue* selector = FindValueById(values, static_cast<int32_t>(kScriptKeyPreset)))
    selector->SetCurrentValue(preset.GetId());
}

// Frees the source's action descriptor however the reading ends.
class COpenDescriptor {
 public:
  explicit COpenDescriptor(CScriptDescriptorSource& source) : mSource(source) {}
  ~COpenDescriptor() { mSource.Close(); }
  COpenDescriptor(const COpenDescriptor&) = delete;
  COpenDescriptor& operator=(const COpenDescriptor&) = delete;

 private:
  CScriptDescriptorSource& mSource;
};

int32_t ReadDescriptor(CScriptDescriptorSource& source, CValueList& values, CScriptPresets& presets) {
  const int32_t opened = source.Open();
  if (opened != 0) return opened;
  COpenDescriptor open(source);
  const std::string text = ReadPresetText(source);
  const bool cnRnOn = ReadCnRnOn(source);
  if (!text.empty()) ApplyPresetText(text, values, presets);
  if (cnRnOn) {
    if (CValue* value = FindValueById(values, static_cast<int32_t>(kScriptKeyCnRn))) value->SetCurrentValue(1);
  }
  if (!source.CanReadKeys()) return 0;
  return ReadParameterKeys(source, values, presets);
}

// ---- Writing -----------------------------------------------------------------------

std::string PresetTextOf(const CValueList& values, CScriptPresets& presets) {
  CValueDataList preset;
  CopyValueDataFromValues(preset, values);
  preset.SetId(CurrentValueOr(values, kScriptKeyPreset, 0));
  std::string text;
  presets.WritePresetText(preset, values, CValueFlags::kDescriptor, text);
  return text;
}

class CMadeDescriptor {
 public:
  explicit CMadeDescriptor(CScriptDescriptorSink& sink) : mSink(sink) {}
  ~CMadeDescriptor() { mSink.Free(); }
  CMadeDescriptor(const CMadeDescriptor&) = delete;
  CMadeDescriptor& operator=(const CMadeDescriptor&) = delete;

 private:
  CScriptDescriptorSink& mSink;
};

}  // namespace

int32_t DecodeScriptEnum(uint32_t value, uint32_t type) {
  switch (type) {
    case FourCC("tpPd"): return LookUpCode(kCodesTpPd, value);
    case FourCC("tpPu"): return LookUpCode(kCodesTpPu, value);
    case FourCC("tpPs"): return LookUpCode(kCodesTpPs, value);
    case FourCC("tpGs"): return LookUpCode(kCodesTpGs, value);
    case FourCC("tpOt"): return LookUpCode(kCodesTpOt, value);
    case FourCC("tpMm"): return LookUpCode(kCodesTpMm, value);
    case FourCC("tpFc"): return CountFrom(value, FourCC("fcC1"), 8);
    case FourCC("tpFf"): return CountFrom(value, FourCC("ffC1"), 0);
    case FourCC("tpNt"): return CountFrom(value, FourCC("tnTa"), 0) & 0xFFFF;
    case FourCC("tpPt"): return LookUpCode(kCodesTpPt, value);
    default: return 0;  // 'tpSp', 'tpSt' and types of other filters
  }
}

int32_t ReadScriptParameters(CScriptDescriptorSource& source, CValueList& values, CScriptPresets& presets,
                             bool& showDialog) {
  showDialog = true;
  if (!source.HasParameters()) return 0;
  int32_t error = 0;
  // Without the suite the descriptor cannot be read at all; the host's wish about
  // the window still holds.
  if (source.HasDescriptor() && source.HasDescriptorSuite()) error = ReadDescriptor(source, values, presets);
  showDialog = source.GetPlayInfo() == gm::host::kPlayDialogRequired;
  return error;
}

int32_t WriteScriptParameters(CScriptDescriptorSink& sink, const CValueList& values, CScriptPresets& presets) {
  if (!sink.CanWrite()) return 0;
  int32_t error = sink.Make();
  if (error != 0) return error;
  CMadeDescriptor made(sink);
  error = sink.PutInteger(kScriptKeyOutput, CurrentValueOr(values, kScriptKeyOutput, kScriptDefaultOutput));
  if (error == 0) error = sink.PutData(kScriptKeyPresetText, PresetTextOf(values, presets));
  if (error == 0) error = sink.PutInteger(kScriptKeyOpacity, CurrentValueOr(values, kScriptKeyOpacity, kScriptDefaultOpacity));
  if (error == 0) error = sink.Commit();
  return error;
}
