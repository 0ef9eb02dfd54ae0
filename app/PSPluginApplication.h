// The application of a call from a host of the filter plug-in interface: the host's
// pixels come through the host-pixel provider, and the host's scripting descriptor
// decides whether the call shows its window and receives the values for recording.
// [host thread]
#pragma once

#include "app/Application.h"

class CPSPluginApplication : public CApplication {
 public:
  CPSPluginApplication() = default;
  ~CPSPluginApplication() override;

  // Clears the silent flag, loads the last-used values, reads the descriptor over
  // them, then takes the current values as the start values.
  void LoadLastUsed() override;
  // Saves the last-used values, then, unless the call is silent, writes the
  // descriptor.
  void SaveLastUsed() override;
  // The host-pixel provider over the call's filter record; it reads the whole filter
  // area once. Raises CHostError for a record the filter cannot work on.
  std::unique_ptr<CImageDataProvider> CreateDataProvider() override;
  int32_t GetSettingsValueId() const override;
  // A current value 'cnRn' equal to 1; no definition has that id.
  bool IsCnRnOn() const override;
  // A silent call always renders into the current layer; otherwise the output
  // destination decides (no destination: the current layer).
  bool IsOutputToCurrentLayer() const override;

  // Reads the host's descriptor into the current values and decides the silent flag;
  // true when the host reported no error.
  virtual bool ReadDescriptor();
  // Hands the current values to the host for recording; true when it reported no
  // error.
  virtual bool WriteDescriptor();
};
