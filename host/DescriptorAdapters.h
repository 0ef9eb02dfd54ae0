// The scripting descriptor's reader and writer over the host: the call's filter
// record (its descriptor parameters and handle procedures) and the action descriptor
// suite. Each operation forwards to one host procedure after checking that the host
// provides it; the decisions are the portable reader's and writer's.
// [host thread, during a start call]
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/HostInterface.h"
#include "host/HostSuites.h"
#include "host/ScriptDescriptor.h"

class CHostScriptSource : public CScriptDescriptorSource {
 public:
  // Neither is owned. The record may be null (no descriptor then).
  CHostScriptSource(gm::host::FilterRecord* record, CHostSuiteHolder& suite);
  // Ends a key reading and frees an action descriptor left open.
  ~CHostScriptSource() override;
  CHostScriptSource(const CHostScriptSource&) = delete;
  CHostScriptSource& operator=(const CHostScriptSource&) = delete;

  bool HasParameters() const override;
  int16_t GetPlayInfo() const override;
  bool HasDescriptorSuite() override;
  bool HasDescriptor() const override;

  int32_t Open() override;
  void Close() override;
  bool HasKey(uint32_t key) override;
  int32_t GetDataLength(uint32_t key, int32_t& length) override;
  int32_t GetData(uint32_t key, void* data) override;
  int32_t GetInteger(uint32_t key, int32_t& value) override;
  int32_t GetEnumerated(uint32_t key, uint32_t& type, uint32_t& value) override;

  bool CanReadKeys() const override;
  bool OpenKeys(const std::vector<uint32_t>& keys) override;
  bool NextKey(uint32_t& key, uint32_t& type) override;
  int32_t ReadUnitFloat(double& value) override;
  int32_t ReadBoolean(bool& value) override;
  int32_t ReadInteger(int32_t& value) override;
  void CloseKeys() override;
  void DisposeDescriptor() override;

 private:
  gm::host::PIDescriptorParameters* Parameters() const;
  const gm::host::ReadDescriptorProcs* ReadProcs() const;

  gm::host::FilterRecord* mRecord;  // not owned
  CHostSuiteHolder& mSuiteHolder;
  const gm::host::PSActionDescriptorProcs2* mSuite = nullptr;  // once lent
  gm::host::PIActionDescriptor mDescriptor = nullptr;          // while open
  gm::host::PIReadDescriptor mToken = nullptr;                 // while keys are read
  // The host may mark keys in the array while it reads, until the reading closes.
  std::vector<gm::host::DescriptorKeyID> mKeys;
};

class CHostScriptSink : public CScriptDescriptorSink {
 public:
  CHostScriptSink(gm::host::FilterRecord* record, CHostSuiteHolder& suite);
  // Frees a descriptor that was made but not handed over.
  ~CHostScriptSink() override;
  CHostScriptSink(const CHostScriptSink&) = delete;
  CHostScriptSink& operator=(const CHostScriptSink&) = delete;

  bool CanWrite() override;
  int32_t Make() override;
  int32_t PutInteger(uint32_t key, int32_t value) override;
  int32_t PutData(uint32_t key, std::string_view data) override;
  int32_t Commit() override;
  void Free() override;

 private:
  gm::host::PIDescriptorParameters* Parameters() const;

  gm::host::FilterRecord* mRecord;  // not owned
  CHostSuiteHolder& mSuiteHolder;
  const gm::host::PSActionDescriptorProcs2* mSuite = nullptr;
  gm::host::PIActionDescriptor mDescriptor = nullptr;
};

// The reader and writer over the running call: gFilterRecord and the action
// descriptor suite holder. These are what the application's descriptor operations
// call.
int32_t ReadScriptParameters(CValueList& values, CScriptPresets& presets, bool& showDialog);
int32_t WriteScriptParameters(const CValueList& values, CScriptPresets& presets);
