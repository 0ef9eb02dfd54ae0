/*
 * Carries the portable script reader and writer over to the host's callbacks. The source reads in
 * two ways: Open obtains an action descriptor for lookups by key, while OpenKeys begins a
 * sequential pass in which NextKey names a key and a Read method fetches its value. The sink
 * collects values between Make and Commit, and Commit puts the resulting handle into the filter
 * record. Both borrow the suite on first need and keep the pointer, and a non-null descriptor or
 * token implies that the procedures behind it were checked when it was opened.
 */
#include "host/DescriptorAdapters.h"

#include <limits>

#include "host/HostError.h"
#include "host/PluginGlobals.h"

using namespace gm::host;

namespace {

// What the code says when a host answers "done" but hands out nothing.
constexpr int32_t kNothingHandedOut = kFilterBadParameters;
// The read procedures used, up to getBooleanProc, the seventh.
constexpr int16_t kReadProcsUsed = 7;
// The handle procedures used, up to disposeProc, the second.
constexpr int16_t kHandleProcsUsed = 2;

// The suite, or null when the host does not lend it.
const PSActionDescriptorProcs2* LendSuite(CHostSuiteHolder& holder) {
  // A CHostError becomes null here, so callers treat a suite that is not lent as an ordinary "no"
  // and not as an exception.
  try {
    return holder.GetAs<PSActionDescriptorProcs2>();
  } catch (const CHostError&) {
    return nullptr;
  }
}

PIDescriptorParameters* ParametersOf(FilterRecord* record) {
  return record != nullptr ? record->descriptorParameters : nullptr;
}

// Hands a descriptor handle back to the host, when it gave us the means to.
bool DisposeHandle(FilterRecord* record, PIDescriptorHandle handle) {
  const HandleProcs* procs = record != nullptr ? record->handleProcs : nullptr;
  // The count is tested before disposeProc is read, because a host that declares fewer procedures
  // may supply a table too short to contain that field.
  if (handle == nullptr || procs == nullptr || procs->numHandleProcs < kHandleProcsUsed ||
      procs->disposeProc == nullptr) {
    return false;
  }
  procs->disposeProc(handle);
  return true;
}

}  // namespace

// ---- Reading -------------------------------------------------------------------------

CHostScriptSource::CHostScriptSource(FilterRecord* record, CHostSuiteHolder& suite)
    : mRecord(record), mSuiteHolder(suite) {}

CHostScriptSource::~CHostScriptSource() {
  // Both calls do nothing when there is nothing open, so an earlier explicit close is fine.
  CloseKeys();
  Close();
}

PIDescriptorParameters* CHostScriptSource::Parameters() const { return ParametersOf(mRecord); }

bool CHostScriptSource::HasParameters() const { return Parameters() != nullptr; }

int16_t CHostScriptSource::GetPlayInfo() const {
  const PIDescriptorParameters* parameters = Parameters();
  // With no parameters to consult, the answer is the mode that requires the dialog.
  return parameters != nullptr ? parameters->playInfo : kPlayDialogRequired;
}

bool CHostScriptSource::HasDescriptorSuite() {
  // A null result is not remembered as a refusal: the next call asks the holder again. The entries
  // tested below are the ones the source uses, which lets the later methods call them without
  // checks of their own.
  if (mSuite == nullptr) mSuite = LendSuite(mSuiteHolder);
  return mSuite != nullptr && mSuite->HandleToDescriptor != nullptr && mSuite->Free != nullptr &&
         mSuite->HasKey != nullptr && mSuite->GetDataLength != nullptr && mSuite->GetData != nullptr &&
         mSuite->GetInteger != nullptr && mSuite->GetEnumerated != nullptr;
}

bool CHostScriptSource::HasDescriptor() const {
  const PIDescriptorParameters* parameters = Parameters();
  return parameters != nullptr && parameters->descriptor != nullptr;
}

int32_t CHostScriptSource::Open() {
  // Closing first frees the descriptor of an earlier Open, whose pointer would otherwise be
  // overwritten.
  Close();
  if (!HasDescriptor() || !HasDescriptorSuite()) return kNothingHandedOut;
  PIActionDescriptor descriptor = nullptr;
  const SPErr error = mSuite->HandleToDescriptor(Parameters()->descriptor, &descriptor);
  if (error != 0) return error;
  // Success with a null descriptor is turned into an error, so a return of 0 means that
  // mDescriptor is usable.
  if (descriptor == nullptr) return kNothingHandedOut;
  mDescriptor = descriptor;
  return 0;
}

void CHostScriptSource::Close() {
  if (mDescriptor == nullptr) return;
  mSuite->Free(mDescriptor);
  mDescriptor = nullptr;
}

bool CHostScriptSource::HasKey(uint32_t key) {
  if (mDescriptor == nullptr) return false;
  Boolean has = 0;
  // A lookup that fails counts as an absent key; the error code itself is dropped.
  return mSuite->HasKey(mDescriptor, key, &has) == 0 && has != 0;
}

int32_t CHostScriptSource::GetDataLength(uint32_t key, int32_t& length) {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  return mSuite->GetDataLength(mDescriptor, key, &length);
}

int32_t CHostScriptSource::GetData(uint32_t key, void* data) {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  // No buffer size goes along, so the caller must have sized data with GetDataLength for the same
  // key.
  return mSuite->GetData(mDescriptor, key, data);
}

int32_t CHostScriptSource::GetInteger(uint32_t key, int32_t& value) {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  return mSuite->GetInteger(mDescriptor, key, &value);
}

int32_t CHostScriptSource::GetEnumerated(uint32_t key, uint32_t& type, uint32_t& value) {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  DescriptorEnumTypeID enumType = 0;
  DescriptorEnumID enumValue = 0;
  const SPErr error = mSuite->GetEnumerated(mDescriptor, key, &enumType, &enumValue);
  // Both outputs are written even when the call fails, and are then 0 unless the host set them.
  // The returned code has to be checked before they are used.
  type = enumType;
  value = enumValue;
  return error;
}

const ReadDescriptorProcs* CHostScriptSource::ReadProcs() const {
  const PIDescriptorParameters* parameters = Parameters();
  const ReadDescriptorProcs* procs = parameters != nullptr ? parameters->readDescriptorProcs : nullptr;
  // As with the handle procedures, the count guards the reads of the fields that follow.
  if (procs == nullptr || procs->numReadDescriptorProcs < kReadProcsUsed) return nullptr;
  if (procs->openReadDescriptorProc == nullptr || procs->closeReadDescriptorProc == nullptr ||
      procs->getKeyProc == nullptr || procs->getIntegerProc == nullptr ||
      procs->getUnitFloatProc == nullptr || procs->getBooleanProc == nullptr) {
    return nullptr;
  }
  return procs;
}

bool CHostScriptSource::CanReadKeys() const { return HasDescriptor() && ReadProcs() != nullptr; }

bool CHostScriptSource::OpenKeys(const std::vector<uint32_t>& keys) {
  // An earlier reading must end before mKeys is refilled, since the host was given a pointer into
  // that array.
  CloseKeys();
  const ReadDescriptorProcs* procs = ReadProcs();
  if (procs == nullptr || !HasDescriptor()) return false;
  mKeys.assign(keys.begin(), keys.end());
  // The host finds the end of the array by a closing 0: keys {a, b} are passed as {a, b, 0}, an
  // array already ending in 0 is passed unchanged, and an empty one becomes {0}. mKeys must then
  // stay as it is until CloseKeys.
  if (mKeys.empty() || mKeys.back() != 0) mKeys.push_back(0);
  mToken = procs->openReadDescriptorProc(Parameters()->descriptor, mKeys.data());
  return mToken != nullptr;
}

bool CHostScriptSource::NextKey(uint32_t& key, uint32_t& type) {
  if (mToken == nullptr) return false;
  DescriptorKeyID nextKey = 0;
  DescriptorTypeID nextType = 0;
  int32_t flags = 0;
  // Zero means that no further key follows, and key and type then keep the caller's values. The
  // flags are received because the procedure reports them, but are not passed on.
  if (ReadProcs()->getKeyProc(mToken, &nextKey, &nextType, &flags) == 0) return false;
  key = nextKey;
  type = nextType;
  return true;
}

int32_t CHostScriptSource::ReadUnitFloat(double& value) {
  if (mToken == nullptr) return kNothingHandedOut;
  DescriptorUnitID unit = 0;
  // The unit is dropped, so the caller receives a bare number and must know what it is measured
  // in.
  return ReadProcs()->getUnitFloatProc(mToken, &unit, &value);
}

int32_t CHostScriptSource::ReadBoolean(bool& value) {
  if (mToken == nullptr) return kNothingHandedOut;
  Boolean flag = 0;
  const OSErr error = ReadProcs()->getBooleanProc(mToken, &flag);
  // Any non-zero flag counts as true. If the call fails without setting the flag, value becomes
  // false.
  value = flag != 0;
  return error;
}

int32_t CHostScriptSource::ReadInteger(int32_t& value) {
  if (mToken == nullptr) return kNothingHandedOut;
  return ReadProcs()->getIntegerProc(mToken, &value);
}

void CHostScriptSource::CloseKeys() {
  if (mToken == nullptr) return;
  // Hosts answer "missing parameter" for keys of the array the descriptor did not
  // hold; every key is optional to us.
  ReadProcs()->closeReadDescriptorProc(mToken);
  mToken = nullptr;
}

void CHostScriptSource::DisposeDescriptor() {
  PIDescriptorParameters* parameters = Parameters();
  // The field is cleared only when the host really took the handle back, so the record does not
  // keep a disposed handle. If it could not be disposed, the descriptor stays available.
  if (parameters != nullptr && DisposeHandle(mRecord, parameters->descriptor)) parameters->descriptor = nullptr;
}

// ---- Writing -------------------------------------------------------------------------

CHostScriptSink::CHostScriptSink(FilterRecord* record, CHostSuiteHolder& suite)
    : mRecord(record), mSuiteHolder(suite) {}

CHostScriptSink::~CHostScriptSink() { Free(); }

PIDescriptorParameters* CHostScriptSink::Parameters() const { return ParametersOf(mRecord); }

bool CHostScriptSink::CanWrite() {
  const PIDescriptorParameters* parameters = Parameters();
  // The write procedures need only be present; the descriptor itself is built through the suite.
  if (parameters == nullptr || parameters->writeDescriptorProcs == nullptr) return false;
  if (mSuite == nullptr) mSuite = LendSuite(mSuiteHolder);
  return mSuite != nullptr && mSuite->Make != nullptr && mSuite->Free != nullptr &&
         mSuite->PutInteger != nullptr && mSuite->PutData != nullptr && mSuite->AsHandle != nullptr;
}

int32_t CHostScriptSink::Make() {
  Free();
  // Once this passes, PutInteger, PutData, Commit and Free can rely on the suite's entries, and
  // Commit on the parameters.
  if (!CanWrite()) return kNothingHandedOut;
  PIActionDescriptor descriptor = nullptr;
  const SPErr error = mSuite->Make(&descriptor);
  if (error != 0) return error;
  if (descriptor == nullptr) return kNothingHandedOut;
  mDescriptor = descriptor;
  return 0;
}

int32_t CHostScriptSink::PutInteger(uint32_t key, int32_t value) {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  return mSuite->PutInteger(mDescriptor, key, value);
}

int32_t CHostScriptSink::PutData(uint32_t key, std::string_view data) {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  // The suite takes a 32-bit length, so data above 2147483647 bytes is refused before the cast
  // could alter its size.
  if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return kFilterBadParameters;
  // The suite only reads the bytes; its declaration predates const.
  return mSuite->PutData(mDescriptor, key, static_cast<int32_t>(data.size()), const_cast<char*>(data.data()));
}

int32_t CHostScriptSink::Commit() {
  if (mDescriptor == nullptr) return kNothingHandedOut;
  PIDescriptorHandle handle = nullptr;
  // The new handle is obtained before the old one is disposed, so a failure up to here leaves the
  // record as it was. The action descriptor is not released by a commit: it stays held until Free,
  // the next Make or the destructor.
  const SPErr error = mSuite->AsHandle(mDescriptor, &handle);
  if (error != 0) return error;
  if (handle == nullptr) return kNothingHandedOut;
  PIDescriptorParameters* parameters = Parameters();
  // A handle the host passed in and nobody read is still ours to give back.
  DisposeHandle(mRecord, parameters->descriptor);
  parameters->descriptor = handle;
  // Set only along with a new handle, so a failed commit leaves the previous value.
  parameters->recordInfo = kRecordDialogOptional;
  return 0;
}

void CHostScriptSink::Free() {
  if (mDescriptor == nullptr) return;
  mSuite->Free(mDescriptor);
  mDescriptor = nullptr;
}

// ---- Over the running call -------------------------------------------------------------

int32_t ReadScriptParameters(CValueList& values, CScriptPresets& presets, bool& showDialog) {
  // The source lives for this call only, and its destructor closes whatever the reader left open
  // on any way out.
  CHostScriptSource source(gFilterRecord, gActionDescriptorSuite);
  return ReadScriptParameters(source, values, presets, showDialog);
}

int32_t WriteScriptParameters(const CValueList& values, CScriptPresets& presets) {
  // The sink's destructor frees the action descriptor on return, whether or not it was committed;
  // a committed handle remains in the record.
  CHostScriptSink sink(gFilterRecord, gActionDescriptorSuite);
  return WriteScriptParameters(sink, values, presets);
}
