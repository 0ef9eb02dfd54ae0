#include "app/GMApplicationMeta.h"

#include "app/Application.h"
#include "app/FactoryPresets.h"
#include "app/FilterParameterSchema.h"
#include "app/PreferenceSchema.h"
#include "engine/ImageFilter.h"
#include "toolkit/GenericDialog.h"

void CGMApplicationMeta::DefineParameters() {
  CApplication& application = *GetApplication();
  for (const CParameterRow& row : GetFilterParameterRows()) {
    application.AddParameter(MakeParameterDefinition(row));
    if (row.labels.empty() && row.flags == 0) continue;
    if (CValue* added = FindValueById(application.GetSession().GetValues(), row.id)) {
      CompleteParameterDefinition(*added, row);
    }
  }
}

void CGMApplicationMeta::DefinePreferences() {
  CApplication& application = *GetApplication();
  for (const CPreferenceRow& row : GetPreferenceRows()) {
    application.AddPreference(MakePreferenceDefinition(row));
    if (row.labels.empty()) continue;
    if (CValue* added = FindValueById(application.GetPreferences(), row.id)) {
      for (const char* label : row.labels) added->AddLabel(label);
    }
  }
}

void CGMApplicationMeta::DefinePresets(const std::string& group) {
  CApplication& application = *GetApplication();
  AppendFactoryPresets(application.GetPresets(), &application,
                       application.GetSession().GetValues(), application.GetSettingsValueId(),
                       group);
}

std::unique_ptr<CGenericDialog> CGMApplicationMeta::CreateFilterDialog() { return nullptr; }

std::unique_ptr<CImageFilter> CGMApplicationMeta::CreateImageFilter() { return nullptr; }
