// The two ways a module reaches scripting descriptors, both over CDescriptor and its
// one handle form:
//   - the action descriptor suite: Make, Free, HasKey, GetType, Get/Put of integers,
//     enumerations and data, AsHandle, HandleToDescriptor;
//   - the read and write descriptor procedures: keys in stored order, typed reads
//     that refuse a value of another type, and writes that become a handle on close.
#include <algorithm>
#include <cstring>

#include "tools/host/FilterHost.h"
#include "tools/host/HostGuard.h"

namespace gm::filterhost {

using namespace gm::host;

namespace {

// Lookup answers with these two, and HasKey treats kMissing as a valid result, so it must stay
// distinct from the other codes Lookup can return.
constexpr SPErr kMissing = kErrMissingParameter;
constexpr SPErr kWrongType = kErrWrongType;

// The item under `key`, checked for the type the caller reads; the answer when it
// cannot be read.
SPErr Lookup(CFilterHost& h, PIActionDescriptor d, DescriptorKeyID key, uint32_t type,
             const char* procedure, const CDescriptorItem*& item) {
  // Counting comes first, so a call that fails below still shows in the report. `item` stays null
  // when the descriptor is not live or the key is missing, but a wrong type leaves it set beside
  // an error. Callers therefore start it at null and copy from it only when the answer is 0.
  h.Report().Count(procedure);
  const CDescriptor* descriptor = h.LiveDescriptor(d, procedure);
  if (descriptor == nullptr) return kSPBadParameter;
  item = descriptor->Find(key);
  if (item == nullptr) return kMissing;
  // A `type` of 0 accepts an item of whatever type, which GetType and HasKey need; the typed
  // getters pass the one type they can copy out.
  if (type != 0 && item->type != type) return kWrongType;
  return 0;
}

// ---- Action descriptor suite -------------------------------------------------------

SPErr Make(PIActionDescriptor* out) {
  // The suite holds plain function pointers with no room for an object, so each entry is a free
  // function that gets the active host from Guarded. The first argument is the answer when no host
  // is active or when something throws inside.
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.DescriptorMake(out); });
}
SPErr Free(PIActionDescriptor d) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.DescriptorFree(d); });
}
SPErr GetType(PIActionDescriptor d, DescriptorKeyID key, DescriptorTypeID* type) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    const CDescriptorItem* item = nullptr;
    const SPErr err = Lookup(h, d, key, 0, "ActionDescriptor GetType", item);
    if (err == 0 && type != nullptr) *type = item->type;
    return type == nullptr ? kSPBadParameter : err;
  });
}
SPErr HasKey(PIActionDescriptor d, DescriptorKeyID key, Boolean* has) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    const CDescriptorItem* item = nullptr;
    const SPErr err = Lookup(h, d, key, 0, "ActionDescriptor HasKey", item);
    // A missing key is the answer "no", not a failure: `item` is still null then and *has becomes
    // 0. A descriptor that is not live is still passed on as an error, with *has left untouched.
    if (err != 0 && err != kMissing) return err;
    if (has == nullptr) return kSPBadParameter;
    *has = item != nullptr ? 1 : 0;
    // The lambda's return type is deduced, so every return in it must have the same type; a bare 0
    // would be an int.
    return SPErr(0);
  });
}
SPErr PutInteger(PIActionDescriptor d, DescriptorKeyID key, int32_t value) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    h.Report().Count("ActionDescriptor PutInteger");
    CDescriptor* descriptor = h.LiveDescriptor(d, "PutInteger");
    if (descriptor == nullptr) return kSPBadParameter;
    descriptor->PutInteger(key, value);
    return SPErr(0);
  });
}
SPErr GetInteger(PIActionDescriptor d, DescriptorKeyID key, int32_t* value) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    const CDescriptorItem* item = nullptr;
    const SPErr err = Lookup(h, d, key, kTypeInteger, "ActionDescriptor GetInteger", item);
    // This check follows Lookup so that the call is counted, and a dead descriptor reported, even
    // when there is nowhere to put the value. A null pointer then answers kSPBadParameter whatever
    // Lookup found.
    if (value == nullptr) return kSPBadParameter;
    if (err == 0) *value = item->integer;
    return err;
  });
}
SPErr GetEnumerated(PIActionDescriptor d, DescriptorKeyID key, DescriptorEnumTypeID* type,
                    DescriptorEnumID* value) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    const CDescriptorItem* item = nullptr;
    const SPErr err = Lookup(h, d, key, kTypeEnumerated, "ActionDescriptor GetEnumerated", item);
    if (type == nullptr || value == nullptr) return kSPBadParameter;
    // An enumerated item keeps the enumeration's type in `code` and the chosen member in `value`.
    // Both outputs are written or neither is.
    if (err == 0) {
      *type = item->code;
      *value = item->value;
    }
    return err;
  });
}
SPErr AsHandle(PIActionDescriptor d, PIDescriptorHandle* handle) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.DescriptorToHandle(d, handle); });
}
SPErr HandleToDescriptor(PIDescriptorHandle handle, PIActionDescriptor* out) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) { return h.HandleToDescriptor(handle, out); });
}
SPErr PutData(PIActionDescriptor d, DescriptorKeyID key, int32_t length, void* value) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    h.Report().Count("ActionDescriptor PutData");
    CDescriptor* descriptor = h.LiveDescriptor(d, "PutData");
    if (descriptor == nullptr) return kSPBadParameter;
    // The sign is checked before the cast to size_t below, where -1 would turn into a huge size. A
    // null `value` with length 0 passes and stores empty data, while a null `value` with length 5
    // is refused and reported.
    if (length < 0 || length > kMaxHandleSize || (value == nullptr && length > 0)) {
      h.Report().Problem("PutData with a length of " + std::to_string(length));
      return kSPBadParameter;
    }
    descriptor->PutData(key, value, size_t(length));
    return SPErr(0);
  });
}
SPErr GetDataLength(PIActionDescriptor d, DescriptorKeyID key, int32_t* length) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    const CDescriptorItem* item = nullptr;
    const SPErr err = Lookup(h, d, key, kTypeRawData, "ActionDescriptor GetDataLength", item);
    if (length == nullptr) return kSPBadParameter;
    // Gives the byte count GetData will copy, so a caller asks for this first to size its buffer.
    // A length of 0 with no error means the key is there and its data is empty.
    if (err == 0) *length = int32_t(item->data.size());
    return err;
  });
}
SPErr GetData(PIActionDescriptor d, DescriptorKeyID key, void* value) {
  return Guarded<SPErr>(kSPBadParameter, [&](CFilterHost& h) {
    const CDescriptorItem* item = nullptr;
    const SPErr err = Lookup(h, d, key, kTypeRawData, "ActionDescriptor GetData", item);
    if (value == nullptr) return kSPBadParameter;
    // The whole item is copied with no length argument, so the caller's buffer must hold at least
    // what GetDataLength answered. Empty data skips the copy, since an empty vector's data() may
    // be null.
    if (err == 0 && !item->data.empty()) std::memcpy(value, item->data.data(), item->data.size());
    return err;
  });
}

// ---- Read descriptor procedures -----------------------------------------------------

// The current item of a read token, checked for its type.
template <typename TRead>
OSErr ReadCurrent(PIReadDescriptor token, uint32_t type, const char* procedure, TRead&& read) {
  return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) -> OSErr {
    h.Report().Count(procedure);
    const CDescriptorItem* item = h.CurrentItem(token, procedure);
    if (item == nullptr) return kHostBadRequest;
    // The type is settled before `read` runs, so the callbacks check only their own pointers. If
    // the type is wrong and the output pointer is null as well, the caller gets kErrWrongType.
    if (item->type != type) return kErrWrongType;
    return read(h, *item);
  });
}

PIReadDescriptor OpenRead(PIDescriptorHandle handle, DescriptorKeyID* keys) {
  return Guarded<PIReadDescriptor>(nullptr, [&](CFilterHost& h) { return h.OpenRead(handle, keys); });
}
OSErr CloseRead(PIReadDescriptor token) {
  return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) { return h.CloseRead(token); });
}
Boolean GetKey(PIReadDescriptor token, DescriptorKeyID* key, DescriptorTypeID* type, int32_t* flags) {
  // A result of 0 covers the end of the keys as well as a token that is not open, no active host
  // and an exception, so a module's loop over the keys ends in each of those cases.
  return Guarded<Boolean>(0, [&](CFilterHost& h) -> Boolean { return h.NextKey(token, key, type, flags); });
}
OSErr GetIntegerProc(PIReadDescriptor token, int32_t* v) {
  return ReadCurrent(token, kTypeInteger, "read getInteger", [&](CFilterHost&, const CDescriptorItem& item) {
    if (v == nullptr) return kHostBadRequest;
    *v = item.integer;
    return kNoErr;
  });
}
OSErr GetFloatProc(PIReadDescriptor token, double* v) {
  return ReadCurrent(token, kTypeFloat, "read getFloat", [&](CFilterHost&, const CDescriptorItem& item) {
    if (v == nullptr) return kHostBadRequest;
    *v = item.number;
    return kNoErr;
  });
}
OSErr GetUnitFloatProc(PIReadDescriptor token, DescriptorUnitID* unit, double* v) {
  return ReadCurrent(token, kTypeUnitFloat, "read getUnitFloat", [&](CFilterHost&, const CDescriptorItem& item) {
    // `code` serves several types: it is the unit here, the enumeration's type for an enumerated
    // item and the class for an object. That is why the item's type must be checked before it is
    // read.
    if (v == nullptr || unit == nullptr) return kHostBadRequest;
    *unit = item.code;
    *v = item.number;
    return kNoErr;
  });
}
OSErr GetBooleanProc(PIReadDescriptor token, Boolean* v) {
  return ReadCurrent(token, kTypeBoolean, "read getBoolean", [&](CFilterHost&, const CDescriptorItem& item) {
    // A boolean has no field of its own: it shares `integer` with the integer type, and a stored
    // value other than 0 reads back as 1.
    if (v == nullptr) return kHostBadRequest;
    *v = item.integer != 0 ? 1 : 0;
    return kNoErr;
  });
}
OSErr GetEnumeratedProc(PIReadDescriptor token, DescriptorEnumID* v) {
  return ReadCurrent(token, kTypeEnumerated, "read getEnumerated", [&](CFilterHost&, const CDescriptorItem& item) {
    // Only the chosen member is handed out; the enumeration's type in `code` is given by the
    // suite's GetEnumerated, not by this procedure.
    if (v == nullptr) return kHostBadRequest;
    *v = item.value;
    return kNoErr;
  });
}
OSErr GetObjectProc(PIReadDescriptor token, DescriptorTypeID* type, PIDescriptorHandle* out) {
  return ReadCurrent(token, kTypeObject, "read getObject", [&](CFilterHost& h, const CDescriptorItem& item) {
    if (type == nullptr || out == nullptr) return kHostBadRequest;
    // The item holds its nested object as a list of children, but the module expects a handle. The
    // children are copied into a temporary descriptor and serialized, so each call yields a new
    // handle and changes to it do not reach the item being read.
    CDescriptor nested;
    nested.Items() = item.children;
    *type = item.code;
    *out = h.Handles().NewFrom(nested.Serialize());
    return *out == nullptr ? kMemFullErr : kNoErr;
  });
}
OSErr GetPinnedIntegerProc(PIReadDescriptor token, int32_t low, int32_t high, int32_t* v) {
  return ReadCurrent(token, kTypeInteger, "read getPinnedInteger", [&](CFilterHost&, const CDescriptorItem& item) {
    // std::clamp is undefined when the upper bound is below the lower one, so such a range is
    // refused first. With a range of 0 to 100, a stored 250 reads as 100 and a stored 40 stays 40;
    // the item itself is not changed.
    if (v == nullptr || high < low) return kHostBadRequest;
    *v = std::clamp(item.integer, low, high);
    return kNoErr;
  });
}
OSErr GetPinnedFloatProc(PIReadDescriptor token, const double* low, const double* high, double* v) {
  return ReadCurrent(token, kTypeFloat, "read getPinnedFloat", [&](CFilterHost&, const CDescriptorItem& item) {
    // The bounds arrive by pointer, so both must be checked for null before they are compared; the
    // comparison in turn must come before std::clamp.
    if (v == nullptr || low == nullptr || high == nullptr || *high < *low) return kHostBadRequest;
    *v = std::clamp(item.number, *low, *high);
    return kNoErr;
  });
}
OSErr GetPinnedUnitFloatProc(PIReadDescriptor token, const double* low, const double* high,
                             DescriptorUnitID* unit, double* v) {
  return ReadCurrent(token, kTypeUnitFloat, "read getPinnedUnitFloat", [&](CFilterHost&, const CDescriptorItem& item) {
    if (v == nullptr || unit == nullptr || low == nullptr || high == nullptr || *high < *low)
      return kHostBadRequest;
    *unit = item.code;
    *v = std::clamp(item.number, *low, *high);
    return kNoErr;
  });
}
// Types this host's descriptors never hold: asking for one is always the wrong type.
template <typename... TArgs>
OSErr ReadOtherType(PIReadDescriptor token, TArgs...) {
  // The arguments after the token are ignored, so outputs stay unwritten. CurrentItem still runs
  // first: a closed token, or a read before the first key, is reported and answers
  // kHostBadRequest, and otherwise the answer is kErrWrongType.
  return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) -> OSErr {
    h.Report().Count("read of a type this host does not hold");
    return h.CurrentItem(token, "a read procedure") == nullptr ? kHostBadRequest : kErrWrongType;
  });
}

// ---- Write descriptor procedures ----------------------------------------------------

template <typename TFill>
OSErr PutItem(PIWriteDescriptor token, DescriptorKeyID key, uint32_t type, const char* procedure, TFill&& fill) {
  return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) -> OSErr {
    h.Report().Count(procedure);
    CDescriptorItem item;
    item.key = key;
    item.type = type;
    // `fill` completes the item before the token is looked up. If it refuses its input, nothing is
    // added and the write descriptor stays as it was, still open for further items.
    const OSErr err = fill(h, item);
    if (err != kNoErr) return err;
    return h.PutItem(token, std::move(item), procedure) ? kNoErr : kHostBadRequest;
  });
}

PIWriteDescriptor OpenWrite() {
  return Guarded<PIWriteDescriptor>(nullptr, [&](CFilterHost& h) { return h.OpenWrite(); });
}
OSErr CloseWrite(PIWriteDescriptor token, PIDescriptorHandle* out) {
  return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) { return h.CloseWrite(token, out); });
}
OSErr PutIntegerProc(PIWriteDescriptor token, DescriptorKeyID key, int32_t v) {
  return PutItem(token, key, kTypeInteger, "write putInteger", [&](CFilterHost&, CDescriptorItem& item) {
    item.integer = v;
    return kNoErr;
  });
}
OSErr PutFloatProc(PIWriteDescriptor token, DescriptorKeyID key, const double* v) {
  return PutItem(token, key, kTypeFloat, "write putFloat", [&](CFilterHost&, CDescriptorItem& item) {
    // Floats come by pointer in the write procedures, unlike integers and booleans, so a null has
    // to be caught before the value is copied.
    if (v == nullptr) return kHostBadRequest;
    item.number = *v;
    return kNoErr;
  });
}
OSErr PutUnitFloatProc(PIWriteDescriptor token, DescriptorKeyID key, DescriptorUnitID unit, const double* v) {
  return PutItem(token, key, kTypeUnitFloat, "write putUnitFloat", [&](CFilterHost&, CDescriptorItem& item) {
    if (v == nullptr) return kHostBadRequest;
    item.code = unit;
    item.number = *v;
    return kNoErr;
  });
}
OSErr PutBooleanProc(PIWriteDescriptor token, DescriptorKeyID key, Boolean v) {
  return PutItem(token, key, kTypeBoolean, "write putBoolean", [&](CFilterHost&, CDescriptorItem& item) {
    // Stored as exactly 0 or 1, in the same field GetBooleanProc reads.
    item.integer = v != 0 ? 1 : 0;
    return kNoErr;
  });
}
OSErr PutEnumeratedProc(PIWriteDescriptor token, DescriptorKeyID key, DescriptorTypeID type, DescriptorEnumID v) {
  return PutItem(token, key, kTypeEnumerated, "write putEnumerated", [&](CFilterHost&, CDescriptorItem& item) {
    item.code = type;
    item.value = v;
    return kNoErr;
  });
}
OSErr PutObjectProc(PIWriteDescriptor token, DescriptorKeyID key, DescriptorTypeID type, PIDescriptorHandle handle) {
  return PutItem(token, key, kTypeObject, "write putObject", [&](CFilterHost& h, CDescriptorItem& item) -> OSErr {
    const std::vector<uint8_t>* bytes = h.Handles().Bytes(handle);
    CDescriptor nested;
    std::string error;
    // The handle must be live and hold a whole descriptor. The null test comes first because the
    // bytes are dereferenced in the same condition. The handle is only read here: its parsed items
    // are copied into the new item, and the handle is neither kept nor freed.
    if (bytes == nullptr || !CDescriptor::Parse(bytes->data(), bytes->size(), nested, error)) {
      h.Report().Problem("putObjectProc with a handle that is not a descriptor of this host");
      return kHostBadRequest;
    }
    item.code = type;
    item.children = nested.Items();
    return kNoErr;
  });
}
template <typename... TArgs>
OSErr PutOtherType(PIWriteDescriptor, DescriptorKeyID, TArgs...) {
  return Guarded<OSErr>(kHostBadRequest, [&](CFilterHost& h) -> OSErr {
    // Reported as a problem because the value is lost: neither the token nor the key is looked at,
    // and nothing is added to the descriptor being written.
    h.Report().Problem("the module wrote a descriptor type this host does not keep (text, alias, class, reference, count or string)");
    return kHostBadRequest;
  });
}

}  // namespace

void FillDescriptorTables(PSActionDescriptorProcs2& suite, ReadDescriptorProcs& read,
                          WriteDescriptorProcs& write) {
  // The suite is set member by member, so whatever else it holds keeps what the caller put there.
  // The two tables below are replaced as a whole.
  suite.Make = Make;
  suite.Free = Free;
  suite.GetType = GetType;
  suite.HasKey = HasKey;
  suite.PutInteger = PutInteger;
  suite.GetInteger = GetInteger;
  suite.GetEnumerated = GetEnumerated;
  suite.AsHandle = AsHandle;
  suite.HandleToDescriptor = HandleToDescriptor;
  suite.PutData = PutData;
  suite.GetDataLength = GetDataLength;
  suite.GetData = GetData;

  // The values are positional and must follow the order of the struct's members. The template
  // arguments of ReadOtherType give each unsupported slot the parameter list its pointer type asks
  // for. Slots of the same type can be swapped without an error from the compiler.
  read = ReadDescriptorProcs{0,
                             kReadDescriptorProcCount,
                             OpenRead,
                             CloseRead,
                             GetKey,
                             GetIntegerProc,
                             GetFloatProc,
                             GetUnitFloatProc,
                             GetBooleanProc,
                             ReadOtherType<Handle*>,
                             ReadOtherType<Handle*>,
                             GetEnumeratedProc,
                             ReadOtherType<DescriptorTypeID*>,
                             ReadOtherType<PIDescriptorSimpleReference*>,
                             GetObjectProc,
                             ReadOtherType<uint32_t*>,
                             ReadOtherType<uint8_t (*)[256]>,
                             GetPinnedIntegerProc,
                             GetPinnedFloatProc,
                             GetPinnedUnitFloatProc};
  // Positional like the read table. PutObjectProc fills two slots of the same signature, so both
  // ways of writing an object store the same kind of item.
  write = WriteDescriptorProcs{0,
                               kWriteDescriptorProcCount,
                               OpenWrite,
                               CloseWrite,
                               PutIntegerProc,
                               PutFloatProc,
                               PutUnitFloatProc,
                               PutBooleanProc,
                               PutOtherType<Handle>,
                               PutOtherType<Handle>,
                               PutEnumeratedProc,
                               PutOtherType<DescriptorTypeID>,
                               PutOtherType<const PIDescriptorSimpleReference*>,
                               PutObjectProc,
                               PutOtherType<uint32_t>,
                               PutOtherType<const uint8_t*>,
                               PutOtherType<DescriptorTypeID>,
                               PutObjectProc};
}

// ---- The host's side -----------------------------------------------------------------

CDescriptor* CFilterHost::LiveDescriptor(PIActionDescriptor descriptor, const char* procedure) {
  // The module's pointer is only a key into the map here and is not dereferenced until it is
  // found. A pointer that is not in the map therefore ends in a report instead of a bad memory
  // access.
  auto it = mDescriptors.find(descriptor);
  if (it != mDescriptors.end()) return it->second.get();
  mReport.Problem(std::string(procedure) + " on a descriptor that is not live (never made, or freed)");
  return nullptr;
}

SPErr CFilterHost::DescriptorMake(PIActionDescriptor* out) {
  mReport.Count("ActionDescriptor Make");
  if (out == nullptr) return kSPBadParameter;
  // The object's own address becomes the module's reference, and mDescriptors owns the object
  // under that key. Moving the unique_ptr into the map does not move the object, so the address
  // stays valid until DescriptorFree.
  auto descriptor = std::make_unique<CDescriptor>();
  *out = reinterpret_cast<PIActionDescriptor>(descriptor.get());
  mDescriptors.emplace(*out, std::move(descriptor));
  ++mDescriptorsMade;
  return 0;
}

SPErr CFilterHost::DescriptorFree(PIActionDescriptor descriptor) {
  mReport.Count("ActionDescriptor Free");
  // Checked before the erase so that freeing a descriptor that is not live is reported and leaves
  // mDescriptorsFreed alone. The count thus holds only frees that destroyed something.
  if (LiveDescriptor(descriptor, "Free") == nullptr) return kSPBadParameter;
  mDescriptors.erase(descriptor);
  ++mDescriptorsFreed;
  return 0;
}

SPErr CFilterHost::DescriptorToHandle(PIActionDescriptor descriptor, PIDescriptorHandle* handle) {
  mReport.Count("ActionDescriptor AsHandle");
  // The liveness check runs before the test of `handle`, so a dead descriptor is reported even if
  // the out pointer is null. The handle gets a serialized copy: the descriptor stays live, and
  // later puts into it do not show in the handle.
  const CDescriptor* live = LiveDescriptor(descriptor, "AsHandle");
  if (live == nullptr || handle == nullptr) return kSPBadParameter;
  *handle = mHandles.NewFrom(live->Serialize());
  return *handle == nullptr ? kSPBadParameter : 0;
}

SPErr CFilterHost::HandleToDescriptor(PIDescriptorHandle handle, PIActionDescriptor* out) {
  mReport.Count("ActionDescriptor HandleToDescriptor");
  if (out == nullptr) return kSPBadParameter;
  *out = nullptr;
  // *out is already null at this point, so each failure from here to the end of the parse leaves
  // the module with a null descriptor. A null handle is only noted, while a handle that is not
  // live or does not parse counts as a problem.
  if (handle == nullptr) {
    mReport.Note("HandleToDescriptor of a null handle answered an error");
    return kSPBadParameter;
  }
  const std::vector<uint8_t>* bytes = mHandles.Bytes(handle);
  auto descriptor = std::make_unique<CDescriptor>();
  std::string error;
  if (bytes == nullptr) {
    mReport.Problem("HandleToDescriptor of a handle that is not live");
    return kSPBadParameter;
  }
  if (!CDescriptor::Parse(bytes->data(), bytes->size(), *descriptor, error)) {
    mReport.Problem("HandleToDescriptor of a handle that holds no descriptor: " + error);
    return kSPBadParameter;
  }
  *out = reinterpret_cast<PIActionDescriptor>(descriptor.get());
  mDescriptors.emplace(*out, std::move(descriptor));
  // Counted like DescriptorMake, since the module gives this descriptor back through the same
  // Free.
  ++mDescriptorsMade;
  return 0;
}

PIReadDescriptor CFilterHost::OpenRead(PIDescriptorHandle handle, DescriptorKeyID* keys) {
  mReport.Count("read open");
  size_t expected = 0;
  // `keys` is a list ended by 0, and the limit of 4096 stops the scan if that end is not found.
  // The list {a, b, c, 0} gives 3. The number only goes into the note below; it does not filter or
  // reorder what is read.
  if (keys != nullptr)
    while (expected < 4096 && keys[expected] != 0) ++expected;
  if (handle == nullptr) {
    mReport.Note("openReadDescriptorProc of a null handle: nothing to read");
    return nullptr;
  }
  const std::vector<uint8_t>* bytes = mHandles.Bytes(handle);
  auto token = std::make_unique<CReadToken>();
  std::string error;
  // Parsing straight into the token gives it a descriptor of its own, so reading goes on
  // unaffected if the module changes or disposes of the handle afterwards.
  if (bytes == nullptr || !CDescriptor::Parse(bytes->data(), bytes->size(), token->descriptor, error)) {
    mReport.Problem("openReadDescriptorProc of a handle that is not a live descriptor");
    return nullptr;
  }
  mReport.Note("openReadDescriptorProc: the module expects " + std::to_string(expected) +
               " keys; the descriptor holds " + std::to_string(token->descriptor.Items().size()));
  PIReadDescriptor id = reinterpret_cast<PIReadDescriptor>(token.get());
  mReadTokens.emplace(id, std::move(token));
  ++mReadsOpened;
  return id;
}

OSErr CFilterHost::CloseRead(PIReadDescriptor token) {
  mReport.Count("read close");
  // Erasing destroys the token and its descriptor, and with them the item that CurrentItem pointed
  // to. A second close finds nothing to erase and is reported.
  if (mReadTokens.erase(token) == 0) {
    mReport.Problem("closeReadDescriptorProc of a token that is not open");
    return kHostBadRequest;
  }
  ++mReadsClosed;
  return kNoErr;
}

const CDescriptorItem* CFilterHost::CurrentItem(PIReadDescriptor token, const char* procedure) {
  auto it = mReadTokens.find(token);
  if (it == mReadTokens.end()) {
    mReport.Problem(std::string(procedure) + " on a read token that is not open");
    return nullptr;
  }
  // `current` is null after NextKey has run past the last item, so a typed read is refused there
  // too. The pointer returned below belongs to the token and is good only until CloseRead.
  if (it->second->current == nullptr) {
    mReport.Problem(std::string(procedure) + " before getKeyProc returned a key");
    return nullptr;
  }
  return it->second->current;
}

bool CFilterHost::NextKey(PIReadDescriptor token, DescriptorKeyID* key, DescriptorTypeID* type,
                          int32_t* flags) {
  mReport.Count("read getKey");
  auto it = mReadTokens.find(token);
  if (it == mReadTokens.end()) {
    mReport.Problem("getKeyProc on a read token that is not open");
    return false;
  }
  CReadToken& t = *it->second;
  // With two items, the first two calls return true and the third lands here with `next` at 2.
  // Clearing `current` keeps later typed reads from returning the last item again; further calls
  // keep answering false.
  if (t.next >= t.descriptor.Items().size()) {
    t.current = nullptr;
    return false;
  }
  // The pointer stays good because nothing here adds to the token's items after OpenRead. The step
  // is taken even when the out pointers are null, so each call moves on by one item.
  t.current = &t.descriptor.Items()[t.next++];
  if (key != nullptr) *key = t.current->key;
  if (type != nullptr) *type = t.current->type;
  if (flags != nullptr) *flags = 0;
  return true;
}

PIWriteDescriptor CFilterHost::OpenWrite() {
  mReport.Count("write open");
  auto token = std::make_unique<CWriteToken>();
  PIWriteDescriptor id = reinterpret_cast<PIWriteDescriptor>(token.get());
  mWriteTokens.emplace(id, std::move(token));
  ++mWritesOpened;
  return id;
}

OSErr CFilterHost::CloseWrite(PIWriteDescriptor token, PIDescriptorHandle* out) {
  mReport.Count("write close");
  auto it = mWriteTokens.find(token);
  // A null `out` leaves the token open with its items, so the module can still close it properly.
  if (it == mWriteTokens.end() || out == nullptr) {
    mReport.Problem("closeWriteDescriptorProc of a token that is not open, or without an out handle");
    return kHostBadRequest;
  }
  *out = mHandles.NewFrom(it->second->descriptor.Serialize());
  // The erase must follow Serialize, which reads the descriptor the token owns. The token is gone
  // even if no handle could be made, so after kMemFullErr the written items cannot be asked for
  // again.
  mWriteTokens.erase(it);
  ++mWritesClosed;
  return *out == nullptr ? kMemFullErr : kNoErr;
}

bool CFilterHost::PutItem(PIWriteDescriptor token, CDescriptorItem item, const char* procedure) {
  auto it = mWriteTokens.find(token);
  if (it == mWriteTokens.end()) {
    mReport.Problem(std::string(procedure) + " on a write token that is not open");
    return false;
  }
  // The item is taken by value and moved on, so its data and children are not copied a second
  // time.
  it->second->descriptor.Put(std::move(item));
  return true;
}

}  // namespace gm::filterhost
