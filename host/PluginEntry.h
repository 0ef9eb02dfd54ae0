// The filter entry point's body: what PluginMain does for every selector.
//
// It is portable code over our own record types, so the selector table, the suite
// bookkeeping and the error mapping are tested natively with a fake basic suite; the
// Windows export only forwards here.
#pragma once

#include <cstdint>
#include <memory>

class CApplication;
class CApplicationFunction;

// One PluginMain call. Never raises: a raised error becomes the result word.
// [host thread]
void DispatchSelector(int16_t selector, void* record, intptr_t* data, int16_t* result) noexcept;

// The selector handlers; they read the globals of PluginGlobals.h.
void DoAbout();
void DoStart();
void DoContinue();

// Makes the product object that every about and start call attaches to its
// application: this product's unless another was set. A test module sets one whose
// parts the tests stand in for; null sets this product's again.
using CProductFactory = std::unique_ptr<CApplicationFunction> (*)(CApplication* application);
void SetProductFactory(CProductFactory factory);

// The 16-bit result word for the error that ended a selector's work.
int16_t MapErrorToResult(int32_t code, bool suiteUnavailable);

// Releases every suite the module holds and drops the module's own path strings.
// Called at unload; it makes no call into the host, whose basic suite is gone.
void ShutdownPluginEntry() noexcept;
