// The scripting descriptor: what the host records of a run with the window, and what
// it passes back when it plays the recording (or a script) again.
//
// At the start of a run ReadScriptParameters takes the descriptor into the current
// values and says whether the window is to show; at the end of a run with the window
// WriteScriptParameters hands the values to the host for recording. Our own
// recordings hold three keys: 'pdOu' (the output destination), 'pdRw' (the preset
// text of all current values) and 'pdNo' (the new-layer opacity); a script may also
// set any parameter by its id, as the terminology resource declares them.
//
// The reader and writer are portable: they reach the host through the two small
// interfaces below, whose host implementations (DescriptorAdapters.h) are thin
// forwarders to the action descriptor suite and the record's descriptor procedures.
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostInterface.h"
#include "model/ValueList.h"

// Keys of our own, besides the parameters' ids.
constexpr uint32_t kScriptKeyOutput = gm::host::FourCC("pdOu");
constexpr uint32_t kScriptKeyPresetText = gm::host::FourCC("pdRw");
constexpr uint32_t kScriptKeyOpacity = gm::host::FourCC("pdNo");
constexpr uint32_t kScriptKeyCnRn = gm::host::FourCC("cnRn");
constexpr uint32_t kScriptKeySelfLearning = gm::host::FourCC("npYG");
constexpr uint32_t kScriptKeyProfile = gm::host::FourCC("npYH");
// The preset selector, and the enumeration and codes a script chooses presets by.
constexpr uint32_t kScriptKeyPreset = gm::host::FourCC("stvS");
constexpr uint32_t kScriptEnumPresets = gm::host::FourCC("tpSt");
constexpr uint32_t kScriptFirstFactoryPreset = gm::host::FourCC("setA");
constexpr uint32_t kScriptLastFactoryPreset = gm::host::FourCC("setN");

// Descriptor value types.
constexpr uint32_t kScriptTypeInteger = gm::host::FourCC("long");
constexpr uint32_t kScriptTypeUnitFloat = gm::host::FourCC("UntF");
constexpr uint32_t kScriptTypeBoolean = gm::host::FourCC("bool");
constexpr uint32_t kScriptTypeEnumerated = gm::host::FourCC("enum");

// The longest preset text taken from a descriptor. Ours are a few kilobytes; a
// longer one is not ours and is ignored.
constexpr int32_t kMaxScriptPresetText = 1 << 20;
// The values written when the current values lack the output options.
constexpr int32_t kScriptDefaultOutput = 0;
constexpr int32_t kScriptDefaultOpacity = 100;

// The descriptor the host passed with the call, as the reader sees it. Every
// operation that asks the host returns the host's code (0 = done).
class CScriptDescriptorSource {
 public:
  virtual ~CScriptDescriptorSource() = default;

  // The record carries descriptor parameters at all.
  virtual bool HasParameters() const = 0;
  // The host's playInfo: 1 shows the window, 0 and 2 play without it.
  virtual int16_t GetPlayInfo() const = 0;
  // The host lends the action descriptor suite; without it no value is read.
  virtual bool HasDescriptorSuite() = 0;
  // The parameters hold a descriptor handle.
  virtual bool HasDescriptor() const = 0;

  // Keyed access through an action descriptor made from the handle. Close frees it
  // and does nothing when none is open.
  virtual int32_t Open() = 0;
  virtual void Close() = 0;
  virtual bool HasKey(uint32_t key) = 0;
  virtual int32_t GetDataLength(uint32_t key, int32_t& length) = 0;
  // Fills exactly the length GetDataLength answered.
  virtual int32_t GetData(uint32_t key, void* data) = 0;
  virtual int32_t GetInteger(uint32_t key, int32_t& value) = 0;
  virtual int32_t GetEnumerated(uint32_t key, uint32_t& type, uint32_t& value) = 0;

  // Key-by-key reading through the record's read procedures: the keys come in the
  // descriptor's order, and each read takes the value of the key NextKey gave last.
  virtual bool CanReadKeys() const = 0;
  // `keys` ends with 0. False when the host opened nothing.
  virtual bool OpenKeys(const std::vector<uint32_t>& keys) = 0;
  virtual bool NextKey(uint32_t& key, uint32_t& type) = 0;
  virtual int32_t ReadUnitFloat(double& value) = 0;
  virtual int32_t ReadBoolean(bool& value) = 0;
  virtual int32_t ReadInteger(int32_t& value) = 0;
  // Ends the key reading; the host's answer is of no use to us.
  virtual void CloseKeys() = 0;
  // Hands the descriptor handle back to the host's handle procedures and clears it
  // from the parameters: the host does not read it again.
  virtual void DisposeDescriptor() = 0;
};

// Where the writer puts the descriptor for the host to record.
class CScriptDescriptorSink {
 public:
  virtual ~CScriptDescriptorSink() = default;

  // The host asks for a descriptor (it passed write procedures) and lends the action
  // descriptor suite to build one.
  virtual bool CanWrite() = 0;
  virtual int32_t Make() = 0;
  virtual int32_t PutInteger(uint32_t key, int32_t value) = 0;
  virtual int32_t PutData(uint32_t key, std::string_view data) = 0;
  // Turns the descriptor into the handle the host records and stores it in the
  // parameters, in place of a handle still left there.
  virtual int32_t Commit() = 0;
  // Frees the descriptor Make made; nothing when there is none.
  virtual void Free() = 0;
};

// What the descriptor needs of the application's presets.
class CScriptPresets {
 public:
  virtual ~CScriptPresets() = default;

  // Reads preset text against the definitions into `preset` (its values and id).
  // False when the text is not a preset.
  virtual bool ReadPresetText(std::string_view text, const CValueList& definitions,
                              CValueDataList& preset) = 0;
  // Appends the preset's text, holding the values whose definitions match the
  // category mask.
  virtual void WritePresetText(const CValueDataList& preset, const CValueList& definitions,
                               uint32_t mask, std::string& out) = 0;
  // Applies the preset with the code to the current values. False when there is
  // none; nothing changes then.
  virtual bool ApplyPreset(int32_t code) = 0;
};

// The parameter value a script's enumeration value stands for; 0 for a type or a
// value this product does not know.
int32_t DecodeScriptEnum(uint32_t value, uint32_t type);

// Reads the descriptor into `values`. `showDialog` becomes whether the window is to
// show. Returns the host's code of the key reading (0 when every key was read).
int32_t ReadScriptParameters(CScriptDescriptorSource& source, CValueList& values,
                             CScriptPresets& presets, bool& showDialog);

// Writes the descriptor of `values` for recording. Returns the code of the first
// step that failed, 0 when the descriptor was handed over or none was asked for.
int32_t WriteScriptParameters(CScriptDescriptorSink& sink, const CValueList& values,
                              CScriptPresets& presets);
