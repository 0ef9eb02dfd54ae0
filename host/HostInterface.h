// The host's filter plug-in interface, declared from its published description.
//
// Everything here is plain data and function-pointer types with fixed-width fields.
// The module and the emulated host (tools/host) both include this header, so a wrong
// layout would pass every test in which they meet: the 32-bit Windows layout is
// therefore pinned with offset checks against the published offsets (end of file).
//
// Calling convention: the host's procedures and suites use the platform's C
// convention (cdecl on 32-bit Windows), which is the default for these types.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gm::host {

// ---- Scalars ------------------------------------------------------------------

using OSErr = int16_t;
using SPErr = int32_t;
using Boolean = uint8_t;   // one byte, 0 or 1
using Fixed = int32_t;     // 16.16 fixed point
using OSType = uint32_t;   // four-character code
using DescriptorKeyID = uint32_t;
using DescriptorTypeID = uint32_t;
using DescriptorEnumTypeID = uint32_t;
using DescriptorEnumID = uint32_t;
using DescriptorUnitID = uint32_t;
using Ptr = char*;

// Opaque host objects.
struct OpaqueHandle;
using Handle = OpaqueHandle**;
// The opaque structs are declared but not defined here, so code can hold and pass pointers to them
// but cannot look inside. Each has its own tag so that the compiler refuses, for example, a write
// descriptor where a read descriptor is expected. PIDescriptorHandle has no such protection: it is
// an alias of Handle.
struct OpaqueDescriptor;
using PIActionDescriptor = OpaqueDescriptor*;
using PIDescriptorHandle = Handle;
struct OpaqueReadDescriptor;
using PIReadDescriptor = OpaqueReadDescriptor*;
struct OpaqueWriteDescriptor;
using PIWriteDescriptor = OpaqueWriteDescriptor*;
struct OpaquePluginRef;
using SPPluginRef = OpaquePluginRef*;
struct OpaqueAccessRef;
using SPAccessRef = OpaqueAccessRef*;

// Packs four characters with the first in the top byte, so the value reads in text order: "Parm"
// gives 0x5061726D. The parameter is an array of five because a literal of four characters ends in
// a null; a literal of another length does not compile.
constexpr uint32_t FourCC(const char (&c)[5]) {
  // Each character goes through uint8_t first. Where char is signed, a byte above 0x7F would
  // otherwise be sign-extended and set all the bits above its own.
  return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
         (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3]));
}

// ---- Codes --------------------------------------------------------------------

enum EFilterSelector : int16_t {
  // The selector decides the type behind the record pointer of PluginMainProc: this one comes with
  // an AboutRecord, the others with a FilterRecord.
  kSelectorAbout = 0,
  kSelectorParameters = 1,
  // The entry point answers this by writing 0 to maxSpace and bufferSpace.
  kSelectorPrepare = 2,
  // The whole run of the filter happens inside this one call; the result word is written when the
  // run is cancelled or fails.
  kSelectorStart = 3,
  // The entry point empties the in, out and mask rectangles here, which tells the host that no
  // further pixels are wanted and ends its loop of continue calls.
  kSelectorContinue = 4,
  kSelectorFinish = 5,
};

// A successful call does not write this: the entry point stores a result only on failure or
// cancellation.
constexpr OSErr kNoErr = 0;
constexpr OSErr kUserCanceledErr = -128;
// Written when std::bad_alloc reaches the entry point.
constexpr OSErr kMemFullErr = -108;
// The fallback for errors with no usable code of their own. MapErrorToResult gives it for a
// missing basic suite and for codes that are zero, positive or below -32768.
constexpr OSErr kFilterBadParameters = -30100;
// Given when a suite cannot be acquired although the basic suite is there. A holder also records
// it when the host answers 0 but hands over no table.
constexpr OSErr kErrPlugInHostInsufficient = -30900;
constexpr OSErr kErrMissingParameter = -1715;
constexpr OSErr kErrWrongType = -1703;
constexpr OSErr kErrUnknownKey = -19;  // "read error": what an unexpected key answers

// Image modes (imageMode).
enum EImageMode : int16_t {
  // The sample depth is part of the mode: RGB is 3 with 8-bit channels and 11 with 16-bit ones, so
  // a test for one value misses the other.
  kModeBitmap = 0,
  kModeGrayScale = 1,
  kModeIndexedColor = 2,
  kModeRGBColor = 3,
  kModeCMYKColor = 4,
  kModeHSLColor = 5,
  kModeHSBColor = 6,
  kModeMultichannel = 7,
  kModeDuotone = 8,
  kModeLabColor = 9,
  kModeGray16 = 10,
  kModeRGB48 = 11,
  kModeLab48 = 12,
  kModeCMYK64 = 13,
  kModeDeepMultichannel = 14,
  kModeDuotone16 = 15,
};

// Colour spaces of the colour-space suite.
constexpr int32_t kColorSpaceRGB = 0;
// The values are the host's own numbering, not a running count, so a space added here needs the
// host's number and not the next free one.
constexpr int32_t kColorSpaceLab = 3;
// Longer runs must be split: 25000 colours take three calls of 10000, 10000 and 5000. The limit
// also keeps each count within the int16_t parameter of the Convert procedures.
constexpr int32_t kColorSpaceMaxColors = 10000;  // per Convert call

// descriptorParameters->playInfo and recordInfo.
constexpr int16_t kPlayDialogOptional = 0;
// These constants are int16_t like the playInfo and recordInfo fields they are compared with or
// stored in.
constexpr int16_t kPlayDialogRequired = 1;
constexpr int16_t kPlayDialogNone = 2;
// The record values repeat the play values, but the direction differs: the host sets playInfo
// before the call, and the plug-in sets recordInfo as its answer.
constexpr int16_t kRecordDialogOptional = 0;
constexpr int16_t kRecordDialogRequired = 1;
constexpr int16_t kRecordDialogNone = 2;

// ---- Geometry -----------------------------------------------------------------

struct Point16 {
  // The vertical part comes first, so a brace initialiser is written row before column: an image
  // 640 wide and 480 high is {480, 640}.
  int16_t v;
  int16_t h;
};

// Bottom and right lie just outside the area, so the width is right - left and {0, 0, 0, 0} is
// empty. Its fields need two-byte alignment only, which lets it start at offset 22 in the filter
// record.
struct Rect16 {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

// The field order of Rect16 with 32-bit coordinates, as displayPixels wants them. The two differ
// in size, so convert field by field and do not cast a pointer from one to the other.
struct VRect {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};

// Six bytes without padding. The two colours in the filter record fill offsets 30 to 41, and two
// bytes of padding then bring maxSpace to 44.
struct RGBColor16 {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// ---- Procedure types of the filter record ---------------------------------------

using TestAbortProc = Boolean (*)();
using ProgressProc = void (*)(int32_t done, int32_t total);
using HostProc = void (*)(int16_t selector, intptr_t* data);
using ProcessEventProc = void (*)(void* event);
using AdvanceStateProc = OSErr (*)();
using ColorServicesProc = OSErr (*)(void* info);

struct PSPixelMap {  // version 1 fields only
  int32_t version;
  VRect bounds;
  int32_t imageMode;
  // The three strides are in bytes and together describe the layout. Packed 8-bit RGB has colBytes
  // 3 and planeBytes 1; separate planes have colBytes 1 and planeBytes equal to the size of one
  // plane.
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  void* baseAddr;
  void* mat;           // version 2 and later
  void* masks;
  int32_t maskPhaseRow;
  int32_t maskPhaseCol;
};

// A mask that displayPixels applies to a pixel map (PSPixelMap::masks); masks chain
// through `next`.
struct PSPixelMask {
  // Null ends the chain.
  PSPixelMask* next;
  void* maskData;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t maskDescription;  // kSimplePSMask: the mask's bytes as they are
};
constexpr int32_t kSimplePSMask = 0;

using DisplayPixelsProc = OSErr (*)(const PSPixelMap* source, const VRect* srcRect,
                                    int32_t dstRow, int32_t dstCol, void* platformContext);

using NewPIHandleProc = Handle (*)(int32_t size);
using DisposePIHandleProc = void (*)(Handle h);
using GetPIHandleSizeProc = int32_t (*)(Handle h);
using SetPIHandleSizeProc = OSErr (*)(Handle h, int32_t newSize);
using LockPIHandleProc = Ptr (*)(Handle h, Boolean moveHigh);
using UnlockPIHandleProc = void (*)(Handle h);
using RecoverSpaceProc = void (*)(int32_t size);
using DisposeRegularPIHandleProc = void (*)(Handle h);

// The host fills this table and the module calls through it by position, so the order of the
// entries is part of the interface. Two 16-bit fields and eight pointers make the 36 bytes
// asserted below for 32-bit Windows.
struct HandleProcs {
  int16_t handleProcsVersion;
  // Tells how many entries the host supplied; an entry beyond that count must not be called.
  int16_t numHandleProcs;
  NewPIHandleProc newProc;
  DisposePIHandleProc disposeProc;
  GetPIHandleSizeProc getSizeProc;
  // Resizing may move the block, so a pointer taken from lockProc earlier must be fetched again
  // afterwards.
  SetPIHandleSizeProc setSizeProc;
  // Turns a handle into a usable address. The address holds until the matching unlockProc call.
  LockPIHandleProc lockProc;
  UnlockPIHandleProc unlockProc;
  RecoverSpaceProc recoverSpaceProc;
  DisposeRegularPIHandleProc disposeRegularHandleProc;
};

using GetPropertyProc = OSErr (*)(OSType signature, OSType key, int32_t index,
                                  intptr_t* simpleProperty, Handle* complexProperty);
using SetPropertyProc = OSErr (*)(OSType signature, OSType key, int32_t index,
                                  intptr_t simpleProperty, Handle complexProperty);

// Properties are named by signature, key and index. A value travels either as an integer or as a
// handle: DoStart sets the watch property with the integer 1 and a null handle, after testing both
// the table and its setPropertyProc for null.
struct PropertyProcs {
  int16_t propertyProcsVersion;
  int16_t numPropertyProcs;
  GetPropertyProc getPropertyProc;
  SetPropertyProc setPropertyProc;
};

constexpr OSType kPhotoshopSignature = FourCC("8BIM");
// Setting this property to 1 suspends the host's watch cursor while the module's own window is up.
constexpr OSType kPropWatchSuspension = FourCC("wtch");

// ---- Scripting descriptor procedures ---------------------------------------------

struct PIDescriptorSimpleReference {
  // A reference to a host object. keyForm says which part of keyData identifies it; keyData is a
  // struct and not a union, so each part has its own storage and its own offset.
  DescriptorTypeID desiredClass;
  DescriptorKeyID keyForm;
  struct {
    // A length byte followed by up to 255 characters, not a null-terminated string.
    uint8_t name[256];
    int32_t index;
    DescriptorTypeID type;
    DescriptorEnumID value;
  } keyData;
};

using OpenReadDescriptorProc = PIReadDescriptor (*)(PIDescriptorHandle, DescriptorKeyID* keyArray);
using CloseReadDescriptorProc = OSErr (*)(PIReadDescriptor);
using GetKeyProc = Boolean (*)(PIReadDescriptor, DescriptorKeyID* key, DescriptorTypeID* type,
                               int32_t* flags);
using GetIntegerProc = OSErr (*)(PIReadDescriptor, int32_t*);
using GetFloatProc = OSErr (*)(PIReadDescriptor, double*);
using GetUnitFloatProc = OSErr (*)(PIReadDescriptor, DescriptorUnitID*, double*);
using GetBooleanProc = OSErr (*)(PIReadDescriptor, Boolean*);
using GetTextProc = OSErr (*)(PIReadDescriptor, Handle*);
using GetAliasProc = OSErr (*)(PIReadDescriptor, Handle*);
using GetEnumeratedProc = OSErr (*)(PIReadDescriptor, DescriptorEnumID*);
using GetClassProc = OSErr (*)(PIReadDescriptor, DescriptorTypeID*);
using GetSimpleReferenceProc = OSErr (*)(PIReadDescriptor, PIDescriptorSimpleReference*);
using GetObjectProc = OSErr (*)(PIReadDescriptor, DescriptorTypeID*, PIDescriptorHandle*);
using GetCountProc = OSErr (*)(PIReadDescriptor, uint32_t*);
using GetStringProc = OSErr (*)(PIReadDescriptor, uint8_t (*)[256]);
using GetPinnedIntegerProc = OSErr (*)(PIReadDescriptor, int32_t min, int32_t max, int32_t*);
using GetPinnedFloatProc = OSErr (*)(PIReadDescriptor, const double* min, const double* max,
                                     double*);
using GetPinnedUnitFloatProc = OSErr (*)(PIReadDescriptor, const double* min,
                                         const double* max, DescriptorUnitID*, double*);

// Reading is a sequence: open a descriptor handle, call getKeyProc until it returns 0, fetch each
// value with the getter that matches the reported type, then close. The getters take no key
// because they read the value of the key that getKeyProc reported last.
struct ReadDescriptorProcs {
  int16_t readDescriptorProcsVersion;
  int16_t numReadDescriptorProcs;
  OpenReadDescriptorProc openReadDescriptorProc;
  CloseReadDescriptorProc closeReadDescriptorProc;
  GetKeyProc getKeyProc;
  GetIntegerProc getIntegerProc;
  GetFloatProc getFloatProc;
  GetUnitFloatProc getUnitFloatProc;
  GetBooleanProc getBooleanProc;
  GetTextProc getTextProc;
  GetAliasProc getAliasProc;
  GetEnumeratedProc getEnumeratedProc;
  GetClassProc getClassProc;
  GetSimpleReferenceProc getSimpleReferenceProc;
  GetObjectProc getObjectProc;
  GetCountProc getCountProc;
  GetStringProc getStringProc;
  // The pinned getters take the permitted range along with the output. This one takes its bounds
  // by value, while the two floating-point ones take pointers to them.
  GetPinnedIntegerProc getPinnedIntegerProc;
  GetPinnedFloatProc getPinnedFloatProc;
  GetPinnedUnitFloatProc getPinnedUnitFloatProc;
};
// Must agree with the number of pointers in ReadDescriptorProcs. The size assertion at the end
// repeats the 18 as a literal, so a change has to be made in all three places.
constexpr int16_t kReadDescriptorProcCount = 18;

using OpenWriteDescriptorProc = PIWriteDescriptor (*)();
using CloseWriteDescriptorProc = OSErr (*)(PIWriteDescriptor, PIDescriptorHandle*);
using PutIntegerProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, int32_t);
using PutFloatProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, const double*);
using PutUnitFloatProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, DescriptorUnitID,
                                   const double*);
using PutBooleanProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, Boolean);
using PutTextProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, Handle);
using PutAliasProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, Handle);
using PutEnumeratedProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID,
                                    DescriptorEnumID);
using PutClassProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID);
using PutSimpleReferenceProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID,
                                         const PIDescriptorSimpleReference*);
using PutObjectProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID,
                                PIDescriptorHandle);
using PutCountProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, uint32_t);
using PutStringProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, const uint8_t*);
using PutScopedClassProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID);
using PutScopedObjectProc = OSErr (*)(PIWriteDescriptor, DescriptorKeyID, DescriptorTypeID,
                                      PIDescriptorHandle);

// Writing runs open, puts, close. Unlike the getters, each put names its key.
// closeWriteDescriptorProc ends the write descriptor and hands out the finished handle, which goes
// into PIDescriptorParameters::descriptor.
struct WriteDescriptorProcs {
  int16_t writeDescriptorProcsVersion;
  int16_t numWriteDescriptorProcs;
  OpenWriteDescriptorProc openWriteDescriptorProc;
  CloseWriteDescriptorProc closeWriteDescriptorProc;
  PutIntegerProc putIntegerProc;
  // Floating-point values are passed by address, here and in putUnitFloatProc; the integer put
  // takes its value directly.
  PutFloatProc putFloatProc;
  PutUnitFloatProc putUnitFloatProc;
  PutBooleanProc putBooleanProc;
  PutTextProc putTextProc;
  PutAliasProc putAliasProc;
  PutEnumeratedProc putEnumeratedProc;
  PutClassProc putClassProc;
  PutSimpleReferenceProc putSimpleReferenceProc;
  PutObjectProc putObjectProc;
  PutCountProc putCountProc;
  PutStringProc putStringProc;
  PutScopedClassProc putScopedClassProc;
  PutScopedObjectProc putScopedObjectProc;
};
// The write table has two entries fewer than the read table, so the two counts are not
// interchangeable.
constexpr int16_t kWriteDescriptorProcCount = 16;

// Carries scripting parameters both ways: the host passes recorded values in descriptor, and the
// plug-in leaves there the ones to record.
struct PIDescriptorParameters {
  int16_t descriptorParametersVersion;
  int16_t playInfo;
  int16_t recordInfo;
  // Three 16-bit fields take 6 bytes, so on 32-bit Windows two bytes of padding precede this
  // pointer and it starts at offset 8.
  PIDescriptorHandle descriptor;
  // The write table comes before the read table. Swapping them would still compile and keep the
  // size, but calls would go to the wrong procedures.
  WriteDescriptorProcs* writeDescriptorProcs;
  ReadDescriptorProcs* readDescriptorProcs;
};

// ---- Basic suite and the suites the module acquires ------------------------------

struct SPBasicSuite {
  // Success needs two things: a 0 answer and a table that is not null. CHostSuiteHolder::Get tests
  // both before it keeps the pointer.
  SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  // Takes the same name and version as the acquisition, since that pair, and not the table
  // pointer, identifies what is handed back.
  SPErr (*ReleaseSuite)(const char* name, int32_t version);
  Boolean (*IsEqual)(const char* token1, const char* token2);
  // Blocks come from the host's allocator, so they go back through FreeBlock and not through
  // delete or free.
  SPErr (*AllocateBlock)(size_t size, void** block);
  SPErr (*FreeBlock)(void* block);
  SPErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
  SPErr (*Undefined)();
};

using SuiteProc = SPErr (*)();  // an entry of a suite table that the module never calls

// "SP Plug-ins Suite" version 4.
constexpr const char* kSPPluginsSuiteName = "SP Plug-ins Suite";
// The version belongs to the struct layout: asking for another one may bring a table whose entries
// stand elsewhere. The same holds for the other suite versions below.
constexpr int32_t kSPPluginsSuiteVersion = 4;
constexpr size_t kPlatformPathBytes = 300;
struct SPPlatformFileSpecification {
  // RefreshPluginFilePath reads this with a bound of the array's size, so a path that fills all
  // 300 bytes without a terminator is still read within the array.
  char path[kPlatformPathBytes];
};
struct SPPluginsSuite4 {
  // An unusedN array stands for the entries from index N on. These eight cover 0 to 7 and so put
  // GetPluginFileSpecification at index 8; a wrong length would shift every entry after it.
  SuiteProc unused0[8];  // plug-in lists, iterators, host entry
  SPErr (*GetPluginFileSpecification)(SPPluginRef plugin, SPPlatformFileSpecification* spec);
  SuiteProc unused9[17];  // property list, globals, flags, adapters, names
};

// "SP Access Suite" version 3.
constexpr const char* kSPAccessSuiteName = "SP Access Suite";
constexpr int32_t kSPAccessSuiteVersion = 3;
// Two handles for one plug-in. GetPluginResourceInstance prefers resourceAccess and takes
// defaultAccess when that is null.
struct SPPlatformAccessInfo {
  void* defaultAccess;
  void* resourceAccess;
};
// The two typed entries are used as a chain: GetPluginAccess turns the plug-in reference into an
// access reference, and GetAccessInfo turns that into the platform handles.
struct SPAccessSuite3 {
  SuiteProc AcquirePlugin;
  SuiteProc ReleasePlugin;
  SPErr (*GetPluginAccess)(SPPluginRef plugin, SPAccessRef* access);
  SuiteProc GetAccessPlugin;
  SuiteProc GetAccessEntry;
  SuiteProc GetAccessCount;
  SPErr (*GetAccessInfo)(SPAccessRef access, SPPlatformAccessInfo* info);
  SuiteProc unused7[4];
};

// "Photoshop ColorSpace Suite for Plug-ins" version 1. Colours are four components,
// 0 then the three channels, converted in place.
constexpr const char* kColorSpaceSuiteName = "Photoshop ColorSpace Suite for Plug-ins";
constexpr int32_t kColorSpaceSuiteVersion = 1;
using Color8 = uint8_t[4];
using Color16 = uint16_t[4];
// Both conversions overwrite the colours passed in, so a caller that still needs the originals
// must copy them first.
struct PSColorSpaceSuite1 {
  SuiteProc unused0[6];  // make, delete, stuff and extract components and XYZ
  // The count is in colours, not bytes: 100 colours are 400 bytes here and 800 in Convert16.
  SPErr (*Convert8)(int32_t inputSpace, int32_t outputSpace, Color8* colors, int16_t count);
  SPErr (*Convert16)(int32_t inputSpace, int32_t outputSpace, Color16* colors, int16_t count);
  SuiteProc unused8[8];
};

// Action descriptor suite "df135115-c769-11d0-8079-00c04fd7ec47" version 2.
constexpr const char* kActionDescriptorSuiteName = "df135115-c769-11d0-8079-00c04fd7ec47";
constexpr int32_t kActionDescriptorSuiteVersion = 2;
// The numbers on the right are table indices, and the array lengths must add up to them:
// PutInteger is 9, twelve skipped entries cover 10 to 21, and GetInteger is 22.
struct PSActionDescriptorProcs2 {
  // Each descriptor made here has to be given back with Free. One that HandleToDescriptor produced
  // is owned by the caller in the same way.
  SPErr (*Make)(PIActionDescriptor* descriptor);                                      // 0
  SPErr (*Free)(PIActionDescriptor descriptor);                                       // 1
  SPErr (*GetType)(PIActionDescriptor, DescriptorKeyID, DescriptorTypeID* type);      // 2
  SuiteProc GetKey;                                                                   // 3
  SPErr (*HasKey)(PIActionDescriptor, DescriptorKeyID, Boolean* hasKey);              // 4
  SuiteProc unused5[4];                                         // count, equal, erase, clear
  SPErr (*PutInteger)(PIActionDescriptor, DescriptorKeyID, int32_t value);            // 9
  SuiteProc unused10[12];                                       // float .. alias puts
  SPErr (*GetInteger)(PIActionDescriptor, DescriptorKeyID, int32_t* value);           // 22
  SuiteProc unused23[8];                                        // float .. global object
  SPErr (*GetEnumerated)(PIActionDescriptor, DescriptorKeyID, DescriptorEnumTypeID* type,
                         DescriptorEnumID* value);                                    // 31
  SuiteProc unused32[7];                                        // reference .. integers
  // AsHandle and HandleToDescriptor convert between this suite's descriptors and the handle type
  // that PIDescriptorParameters carries.
  SPErr (*AsHandle)(PIActionDescriptor, PIDescriptorHandle* handle);                  // 39
  SPErr (*HandleToDescriptor)(PIDescriptorHandle handle, PIActionDescriptor* out);    // 40
  SuiteProc unused41[2];                                        // z-strings
  SPErr (*PutData)(PIActionDescriptor, DescriptorKeyID, int32_t length, void* value); // 43
  // Call this before GetData, which has no size parameter: the buffer must already have the length
  // reported here.
  SPErr (*GetDataLength)(PIActionDescriptor, DescriptorKeyID, int32_t* length);       // 44
  SPErr (*GetData)(PIActionDescriptor, DescriptorKeyID, void* value);                 // 45
  SuiteProc unused46[8];
};

// ---- The records ------------------------------------------------------------------

struct PlatformData {
  intptr_t hwnd;  // the host's top-level window
};

#pragma pack(push, 4)

// The host owns this record and the module reads and writes it in place. The entry point keeps a
// global pointer to it during a call and clears that afterwards. The packing caps alignment at 4
// bytes; smaller fields keep their natural alignment, so padding still occurs and the field order
// must not change.
struct FilterRecord {
  int32_t serialNumber;
  // A non-zero answer means that the user asked to stop.
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point16 imageSize;
  int16_t planes;
  Rect16 filterRect;
  RGBColor16 background;
  RGBColor16 foreground;
  int32_t maxSpace;
  int32_t bufferSpace;
  // A request to the host: the plug-in writes the area and the plane range it wants, and the host
  // answers through inData and inRowBytes.
  Rect16 inRect;
  int16_t inLoPlane;
  // The last plane is included: planes 0 to 2 are three planes, hi - lo + 1.
  int16_t inHiPlane;
  Rect16 outRect;
  int16_t outLoPlane;
  int16_t outHiPlane;
  // Belongs to the current inRect and plane range. After the next advanceState call it must be
  // read again.
  void* inData;
  // The distance between rows can exceed the width of the rectangle, so step from row to row by
  // this value and not by a computed width.
  int32_t inRowBytes;
  void* outData;
  int32_t outRowBytes;
  Boolean isFloating;
  Boolean haveMask;
  // With the two flags before it this fills offsets 92 to 94; one byte of padding then puts
  // maskRect at 96.
  Boolean autoMask;
  Rect16 maskRect;
  void* maskData;
  int32_t maskRowBytes;
  uint8_t backColor[4];
  uint8_t foreColor[4];
  OSType hostSig;
  HostProc hostProc;
  int16_t imageMode;
  // In 16.16 form 300 pixels per inch is 300 * 65536 = 19660800.
  Fixed imageHRes;
  Fixed imageVRes;
  Point16 floatCoord;
  Point16 wholeSize;
  Fixed monitor[10];  // gamma, primaries, white point, ambient
  void* platformData;
  // Tables that the module has no type for are kept as void pointers, so that the fields after
  // them stay in place.
  void* bufferProcs;
  void* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  Boolean supportsDummyChannels;
  Boolean supportsAlternateLayouts;
  int16_t wantLayout;
  int16_t filterCase;
  int16_t dummyPlaneValue;
  void* premiereHook;
  // Makes the host act on the current rectangles at once, without a return from the plug-in. This
  // is what allows a filter to go through the whole image inside the start call.
  AdvanceStateProc advanceState;
  Boolean supportsAbsolute;
  Boolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  Boolean cannotUndo;
  Boolean supportsPadding;
  int16_t inputPadding;
  int16_t outputPadding;
  int16_t maskPadding;
  char samplingSupport;
  char reservedByte;
  // Another 16.16 value: 65536 is a rate of 1.0 and 131072 a rate of 2.0.
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
  // These five fields are plane counts, not indices, and the planes follow each other in this
  // order. With three layer planes and one transparency mask, the transparency is plane 3.
  int16_t inLayerPlanes;
  int16_t inTransparencyMask;
  int16_t inLayerMasks;
  int16_t inInvertedLayerMasks;
  int16_t inNonLayerPlanes;
  int16_t outLayerPlanes;
  int16_t outTransparencyMask;
  int16_t outLayerMasks;
  int16_t outInvertedLayerMasks;
  int16_t outNonLayerPlanes;
  int16_t absLayerPlanes;
  int16_t absTransparencyMask;
  int16_t absLayerMasks;
  int16_t absInvertedLayerMasks;
  int16_t absNonLayerPlanes;
  int16_t inPreDummyPlanes;
  int16_t inPostDummyPlanes;
  int16_t outPreDummyPlanes;
  int16_t outPostDummyPlanes;
  // The step from one pixel to the next within a plane; inPlaneBytes is the step from one plane to
  // the next at the same pixel.
  int32_t inColumnBytes;
  int32_t inPlaneBytes;
  int32_t outColumnBytes;
  int32_t outPlaneBytes;
  void* imageServicesProcs;
  // DoStart tests this for null before it uses the table.
  PropertyProcs* propertyProcs;
  int16_t inTileHeight;
  int16_t inTileWidth;
  Point16 inTileOrigin;
  int16_t absTileHeight;
  int16_t absTileWidth;
  Point16 absTileOrigin;
  int16_t outTileHeight;
  int16_t outTileWidth;
  Point16 outTileOrigin;
  int16_t maskTileHeight;
  int16_t maskTileWidth;
  Point16 maskTileOrigin;
  PIDescriptorParameters* descriptorParameters;
  void* errorString;
  void* channelPortProcs;
  void* documentInfo;
  // Copied to gBasicSuite at the start of each call. When it is null, a holder that has no suite
  // yet raises the 'Parm' error.
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  int32_t depth;
  // Colour profiles, scraps, big-document data and later additions: never read.
  uint8_t reserved[488 - 384];
};

#pragma pack(pop)

// The record of the about selector: much smaller than the filter record, so the about
// call must never read a filter-record field through it.
struct AboutRecord {
  // The same offsets mean other things in the two records: on 32-bit Windows offset 4 holds the
  // basic suite here and abortProc in FilterRecord.
  void* platformData;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  // Fills the record up to 256 bytes when pointers take four bytes: three pointers are 12, and 12
  // + 244 = 256.
  uint8_t reserved[244];
};

using PluginMainProc = void (*)(int16_t selector, void* record, intptr_t* data, int16_t* result);

// ---- The published 32-bit layout ---------------------------------------------------

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(FilterRecord, imageSize) == 16);
// The numbers hold for four-byte pointers, hence the condition around the block. A failed line
// usually means that a field before it changed, so look first between it and the last assertion
// that still passes.
static_assert(offsetof(FilterRecord, planes) == 20);
static_assert(offsetof(FilterRecord, filterRect) == 22);
static_assert(offsetof(FilterRecord, maxSpace) == 44);
static_assert(offsetof(FilterRecord, bufferSpace) == 48);
static_assert(offsetof(FilterRecord, inRect) == 52);
static_assert(offsetof(FilterRecord, inLoPlane) == 60);
static_assert(offsetof(FilterRecord, outRect) == 64);
static_assert(offsetof(FilterRecord, outLoPlane) == 72);
static_assert(offsetof(FilterRecord, inData) == 76);
static_assert(offsetof(FilterRecord, inRowBytes) == 80);
static_assert(offsetof(FilterRecord, outData) == 84);
static_assert(offsetof(FilterRecord, outRowBytes) == 88);
static_assert(offsetof(FilterRecord, haveMask) == 93);
static_assert(offsetof(FilterRecord, maskRect) == 96);
static_assert(offsetof(FilterRecord, maskData) == 104);
static_assert(offsetof(FilterRecord, maskRowBytes) == 108);
static_assert(offsetof(FilterRecord, hostSig) == 120);
static_assert(offsetof(FilterRecord, imageMode) == 128);
static_assert(offsetof(FilterRecord, platformData) == 188);
static_assert(offsetof(FilterRecord, displayPixels) == 204);
static_assert(offsetof(FilterRecord, handleProcs) == 208);
static_assert(offsetof(FilterRecord, filterCase) == 216);
static_assert(offsetof(FilterRecord, advanceState) == 224);
static_assert(offsetof(FilterRecord, inputPadding) == 238);
static_assert(offsetof(FilterRecord, maskPadding) == 242);
// The two char fields before it end at offset 246; the alignment of a 32-bit field moves this one
// to 248.
static_assert(offsetof(FilterRecord, inputRate) == 248);
static_assert(offsetof(FilterRecord, maskRate) == 252);
static_assert(offsetof(FilterRecord, inLayerPlanes) == 260);
static_assert(offsetof(FilterRecord, inTransparencyMask) == 262);
static_assert(offsetof(FilterRecord, outLayerPlanes) == 270);
static_assert(offsetof(FilterRecord, outTransparencyMask) == 272);
static_assert(offsetof(FilterRecord, propertyProcs) == 320);
static_assert(offsetof(FilterRecord, descriptorParameters) == 356);
static_assert(offsetof(FilterRecord, sSPBasic) == 372);
static_assert(offsetof(FilterRecord, plugInRef) == 376);
static_assert(offsetof(FilterRecord, depth) == 380);
// The named fields end at 384, and the reserved array covers the remaining 104 bytes.
static_assert(sizeof(FilterRecord) == 488);

static_assert(offsetof(AboutRecord, platformData) == 0);
static_assert(offsetof(AboutRecord, sSPBasic) == 4);
static_assert(offsetof(AboutRecord, plugInRef) == 8);
static_assert(sizeof(AboutRecord) == 256);

static_assert(sizeof(PSPixelMask) == 20);
static_assert(sizeof(HandleProcs) == 36);
static_assert(sizeof(PropertyProcs) == 12);
// Four bytes for the two 16-bit fields at the head, then one four-byte pointer for each entry.
static_assert(sizeof(ReadDescriptorProcs) == 4 + 18 * 4);
static_assert(sizeof(WriteDescriptorProcs) == 4 + 16 * 4);
static_assert(offsetof(PIDescriptorParameters, descriptor) == 8);
static_assert(offsetof(PIDescriptorParameters, readDescriptorProcs) == 16);
static_assert(sizeof(SPBasicSuite) == 28);
// For the suites each offset is the entry's index times the pointer size. This catches a wrong
// length in the unused arrays, which would otherwise compile and call a different procedure.
static_assert(offsetof(SPPluginsSuite4, GetPluginFileSpecification) == 8 * 4);
static_assert(offsetof(SPAccessSuite3, GetPluginAccess) == 2 * 4);
static_assert(offsetof(SPAccessSuite3, GetAccessInfo) == 6 * 4);
static_assert(offsetof(PSColorSpaceSuite1, Convert8) == 6 * 4);
static_assert(offsetof(PSColorSpaceSuite1, Convert16) == 7 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, GetType) == 2 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, HasKey) == 4 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, PutInteger) == 9 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, GetInteger) == 22 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, GetEnumerated) == 31 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, AsHandle) == 39 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, HandleToDescriptor) == 40 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, PutData) == 43 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, GetDataLength) == 44 * 4);
static_assert(offsetof(PSActionDescriptorProcs2, GetData) == 45 * 4);
#endif

}  // namespace gm::host
