// The application object: it carries one about or start call of the filter from its
// beginning to its end and owns every long-lived part of the call.
//
// The entry point creates one (a CPSPluginApplication), attaches the product object,
// initialises it and runs it (start) or shows the about box (about), then deletes it.
// It owns the allocator, the data provider, the noise filter, the main window and the
// product object, and embeds the session, the preset list and the preferences; the
// destructor takes them apart in an order that lets each part outlive what uses it.
//
// It keeps the call's end state: the host's cancel, the first host error and a render
// that failed. Once the host has cancelled or failed, no window is shown, nothing is
// rendered and nothing is saved.
//
// Files: Application.cpp (construction, accessors, definitions, presets, end state,
// destruction), Application_Run.cpp (initialisation, the run sequence, the main
// window, the about box, the worker limit), Application_Files.cpp (the settings
// files), Application_Render.cpp (the final render).
// [host thread]
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ApplicationFunction.h"
#include "engine/ImageFilterValueProvider.h"
#include "app/Session.h"
#include "image/ImagePSHost.h"
#include "model/Preferences.h"
#include "model/Preset.h"
#include "model/PresetFile.h"

class CUpdateAgentControl;
class CGenericDialog;
class CGenericMemoryAllocator;
class CImageDataProvider;
class CImageFilter;

// Which selector the application serves: only the start call has an image.
enum class EApplicationCall : int32_t { kStart = 0, kAbout = 1 };

class CApplication : public CImageFilterValueProvider,
                     public CSessionOwner,
                     public CImageHostRunState {
 public:
  // The title of the main window and of the about box of the about call.
  static constexpr const char* kMainWindowTitle = "Grainmend";
  static constexpr const char* kAboutTitle = "关于";

  CApplication();
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;
  ~CApplication() override;

  // ---- CImageFilterValueProvider ---------------------------------------------------
  // The first current value with the id, or a default-constructed value.
  CValue GetValue(int32_t id) const override;
  CParameterDefinitions CopyParameterDefinitions() const override;

  // ---- Parts of the call -------------------------------------------------------------
  CGenericMemoryAllocator* GetAllocator() const { return mAllocator.get(); }
  virtual void SetAllocator(std::unique_ptr<CGenericMemoryAllocator> allocator);
  CImageDataProvider* GetDataProvider() const { return mDataProvider.get(); }
  virtual void SetDataProvider(std::unique_ptr<CImageDataProvider> provider);
  CImageFilter* GetImageFilter() const { return mImageFilter.get(); }
  virtual void SetImageFilter(std::unique_ptr<CImageFilter> filter);
  // The filter window from its creation to the end of the call (owned), or the about
  // box of the about call while it runs (not owned); null otherwise.
  CGenericDialog* GetMainDialog() const { return mMainDialog; }
  virtual void SetMainDialog(CGenericDialog* dialog) { mMainDialog = dialog; }
  CSession& GetSession() { return mSession; }
  const CSession& GetSession() const { return mSession; }
  virtual void SetSession(const CSession& session);
  CPresetList& GetPresets() { return mPresets; }
  const CPresetList& GetPresets() const { return mPresets; }
  virtual void SetPresets(const CPresetList& presets);
  CPreferences& GetPreferences() { return mPreferences; }
  const CPreferences& GetPreferences() const { return mPreferences; }
  virtual void SetPreferences(const CPreferences& preferences);
  CApplicationFunction* GetApplicationFunction() const { return mApplicationFunction.get(); }
  virtual void SetApplicationFunction(std::unique_ptr<CApplicationFunction> function);
  // The update check of the running main window or about box; not owned (the run that
  // shows the window makes and destroys it).
  CUpdateAgentControl* GetUpdateAgent() const { return mUpdateAgent; }
  virtual void SetUpdateAgent(CUpdateAgentControl* agent) { mUpdateAgent = agent; }

  // ---- The call's state --------------------------------------------------------------
  // The host answered that the user cancelled; never cleared.
  bool IsCancelled() const override { return mCancelled; }
  virtual void SetCancelled(bool cancelled) { mCancelled = cancelled; }
  void SetCancelled() override { SetCancelled(true); }
  // The call plays an action without its window.
  bool IsSilent() const { return mSilent; }
  virtual void SetSilent(bool silent) { mSilent = silent; }
  int32_t GetHostError() const override { return mHostError; }
  void KeepHostError(int32_t code) override;
  // The code a call whose run did not end normally gives the host: the first host
  // error, else the call's own failure, else the user-cancelled code.
  int32_t GetFailureCode() const;
  // The noise analysis or the render could not finish for a reason of its own (not
  // the host's): the call fails with `code`. Only the first is kept; from here on no
  // window is shown, nothing is rendered and nothing is saved.
  void KeepOwnFailure(int32_t code);

  // ---- Definitions -------------------------------------------------------------------
  // Appends a copy to the session's current values.
  virtual void AddParameter(const CValue& definition);
  // Appends a copy to the preferences.
  virtual void AddPreference(const CValue& definition);

  // ---- The call ------------------------------------------------------------------------
  // Makes the allocator, the data provider (start only), the noise filter and the
  // definitions, then has the product analyse the noise (start only). The product
  // becomes the application function. True.
  virtual bool Initialize(std::unique_ptr<CApplicationFunction> function, EApplicationCall call);
  // The start call's run: true when it ended normally, false when it was cancelled or
  // failed (see GetFailureCode).
  virtual bool Run();
  // The main window with its update check, which checks on start-up and is stopped
  // and destroyed when the window closes; true when the user closed it with OK.
  virtual bool RunDialog();
  // The about box of the about call, without owner, with an update check that does
  // not check by itself.
  virtual void ShowMainAbout();
  virtual void ReservedHook() {}
  // The final render into the host's image; true when it was rendered and written
  // back.
  virtual bool Render();

  // ---- Settings files ----------------------------------------------------------------
  virtual void LoadLastUsed();
  virtual void SaveLastUsed();
  virtual void LoadPreferences();
  virtual void SavePreferences();
  // The presets of the previous version, once per installation.
  virtual void ImportOldPresets();
  // Empties the preset list, then adds the factory presets when asked, then the
  // user's presets.
  virtual void LoadPresets(bool withFactoryPresets);
  // The same with the user's presets of another folder, the preferences untouched: the
  // preset manager lists the folder it shows, which is saved only when the user
  // confirms it.
  virtual void LoadPresetsFrom(const std::string& folder, bool withFactoryPresets);
  // The first preset with the id, or null. (The session finds presets through it.)
  CPreset* FindPreset(int32_t id) override;
  // Saves the values as a user preset: the user preset of that name (letters compared
  // without case) takes them, else a new one is appended; it gets a fresh id and is
  // written at once. The saved preset, or null when it could not be written (the
  // list then stays as it was).
  virtual CPreset* SavePreset(const std::string& name, const std::string& group,
                              const std::string& description, const CValueDataList& values);
  // Deletes the user preset with the id and its own file; false when there is none,
  // it is a factory preset, or its file stays.
  virtual bool DeletePreset(int32_t id);
  // Removes every preset of the group (compared byte for byte) with its file; true
  // when any was removed.
  virtual bool DeletePresetByName(const std::string& group);
  // The folder the presets live in unless the user moves them: the settings folder.
  // False when it cannot be made.
  virtual bool GetDefaultPresetLocation(std::string& out) const;
  // What the preset files of this call need: the session's definitions, the preset
  // folder of the preferences, the preset selector, and the factory codes, which no
  // user preset may take even while the factory presets are not in the list. Every
  // preset operation of the call, the window's and dialogs' included, goes through it.
  CPresetFileContext GetPresetFileContext();
  // The same context for the presets of another folder.
  CPresetFileContext GetPresetFileContext(const std::string& folder);

  // ---- Dialogs of the product ----------------------------------------------------------
  virtual void ShowAboutBox();
  virtual void ShowHelp();
  virtual void ShowPreferencesDialog();

  // ---- Threads -------------------------------------------------------------------------
  // 1 when the system reports fewer than two processors, otherwise 2.
  virtual int32_t GetDefaultThreadCount() const;
  // The preference 'prTc', or the default count when it is 0.
  int32_t GetWorkerLimit() const;

  // ---- Parts the host-specific subclass supplies --------------------------------------
  virtual void CreateAllocator();
  virtual std::unique_ptr<CImageDataProvider> CreateDataProvider() = 0;
  virtual void DeleteDataProvider();
  // The id of the preset selector value.
  virtual int32_t GetSettingsValueId() const = 0;
  virtual bool IsCnRnOn() const = 0;
  virtual void OnBeforeModal() {}
  virtual void OnAfterModal() {}
  // Whether the final render writes into the current layer.
  virtual bool IsOutputToCurrentLayer() const = 0;
  virtual void OnBeforeRender() {}

  // ---- CSessionOwner -------------------------------------------------------------------
  // Tells the product.
  void OnPresetApplied(const CValueDataList& preset) override;

 protected:
  // The about box that ShowMainAbout runs; null when there is none.
  virtual std::unique_ptr<CGenericDialog> CreateMainAboutDialog();
  // The render's values: a copy of the current values in which every value whose
  // definition asks for it has its default.
  CValueDataList MakeRenderParameters() const;

 private:
  // Whether the host has cancelled or failed, or the call failed on its own.
  bool HasCallEnded() const { return HasEnded() || mOwnFailure != 0; }
  // The final render's run; false when it did not finish.
  bool RenderImage(CImageFilter& filter, CImageDataProvider& provider);
  void DestroyParts() noexcept;

  std::unique_ptr<CGenericMemoryAllocator> mAllocator;
  std::unique_ptr<CImageDataProvider> mDataProvider;
  std::unique_ptr<CImageFilter> mImageFilter;
  CGenericDialog* mMainDialog = nullptr;  // mFilterDialog, the about box, or null
  std::unique_ptr<CGenericDialog> mFilterDialog;
  CSession mSession;
  CPresetList mPresets;
  CPreferences mPreferences;
  std::unique_ptr<CApplicationFunction> mApplicationFunction;
  bool mCancelled = false;
  bool mSilent = false;
  CUpdateAgentControl* mUpdateAgent = nullptr;  // not owned
  int32_t mHostError = 0;
  int32_t mOwnFailure = 0;
};
