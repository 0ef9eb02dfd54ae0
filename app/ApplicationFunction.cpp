/*
 * Supplies the null answers for a product without an about box or update check; the application's
 * callers test for them.
 */
#include "app/ApplicationFunction.h"

#include "app/UpdateAgentControl.h"
#include "toolkit/GenericDialog.h"

CApplicationFunction::~CApplicationFunction() = default;

std::unique_ptr<CGenericDialog> CApplicationFunction::CreateMainAboutDialog() { return nullptr; }

std::unique_ptr<CUpdateAgentControl> CApplicationFunction::CreateUpdateAgent(CGenericDialog& /*owner*/) {
  return nullptr;
}
