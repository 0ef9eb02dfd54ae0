// A preset: a named set of parameter values that the user picks from the preset
// drop-down. The values are the list's elements; the preset's code (unique among the
// presets of a run, held by the preset selector value) is the list's id.
//
// The application keeps one list of presets for the run: the factory presets, built
// in code, followed by the user's presets read from the preset folder.
// [host thread]
#pragma once

#include <string>
#include <vector>

#include "model/ValueList.h"

class CApplication;

class CPreset : public CValueDataList {
 public:
  // No name, group, description or values.
  explicit CPreset(CApplication* application = nullptr) : mApplication(application) {}
  // The file path stays empty, the preset is not a factory preset and its id is 0.
  CPreset(CApplication* application, const std::string& name, const std::string& group,
          const std::string& description, const TValueList<CValueData>& values);

  // The application of the run; not owned.
  CApplication* GetApplication() const { return mApplication; }
  void SetApplication(CApplication* application) { mApplication = application; }

  const std::string& GetName() const { return mName; }
  void SetName(const std::string& name) { mName = name; }
  void SetName(const char* name) { mName = name != nullptr ? name : ""; }
  // The group the drop-down lists it under.
  const std::string& GetGroup() const { return mGroup; }
  void SetGroup(const std::string& group) { mGroup = group; }
  void SetGroup(const char* group) { mGroup = group != nullptr ? group : ""; }
  const std::string& GetDescription() const { return mDescription; }
  void SetDescription(const std::string& description) { mDescription = description; }
  void SetDescription(const char* description) {
    mDescription = description != nullptr ? description : "";
  }
  // The full path of its file once read or saved; empty for a factory preset.
  const std::string& GetFilePath() const { return mFilePath; }
  void SetFilePath(const std::string& path) { mFilePath = path; }
  void SetFilePath(const char* path) { mFilePath = path != nullptr ? path : ""; }
  // A factory preset is built in code and never written to a file.
  bool IsFactory() const { return mFactory; }
  void SetFactory(bool factory) { mFactory = factory; }

 private:
  CApplication* mApplication;  // not owned
  std::string mName;
  std::string mGroup;
  std::string mDescription;
  std::string mFilePath;
  bool mFactory = false;
};

// The presets of a run, in load order: factory presets first, then the user's.
using CPresetList = std::vector<CPreset>;
