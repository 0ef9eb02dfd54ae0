// The module's Windows entry points: the loader's DllMain and the exported PluginMain.
// Everything they do beyond storing the module handle and converting text is the
// portable DispatchSelector.
#include "model/win32/Windows.h"

#include <cstdint>
#include <string>

#include "dialogs/win32/WinInetTransport.h"
#include "engine/win32/Win32WorkerBackend.h"
#include "host/Platform.h"
#include "host/PluginEntry.h"
#include "host/PluginGlobals.h"
#include "host/win32/Win32Platform.h"
#include "model/win32/Win32FileSystem.h"
#include "model/win32/Win32FolderPicker.h"
#include "model/win32/Win32TimerBackend.h"
#include "toolkit/win32/Win32Toolkit.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  // Only at process attach: a worker thread's attach must not overwrite the resource
  // instance that the host's access information may have replaced.
  if (reason == DLL_PROCESS_ATTACH) {
    gResourceInstance = instance;
    SetPlatform(&GetWin32Platform());
    InstallWin32Toolkit();
    InstallWin32TimerBackend();
    // The module's workers are the kernel's threads and events, whose run-time state
    // is set up per thread (the standard library's need a threads DLL or its copy).
    InstallWin32WorkerBackend();
    InstallWin32FileSystem();
    InstallWin32FolderPicker();
    InstallWinInetTransport();
  } else if (reason == DLL_PROCESS_DETACH) {
    ShutdownPluginEntry();
  }
  return TRUE;
}

extern "C" void PluginMain(int16_t selector, void* record, intptr_t* data, int16_t* result) {
  DispatchSelector(selector, record, data, result);
}
