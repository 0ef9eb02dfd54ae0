/*
 * Turns the constant tables into the application's own lists of parameters, preferences and
 * presets. Parameters and preferences are each appended first and completed afterwards in the
 * list. DefinePresets reads the session's values as its definitions, so DefineParameters has to
 * run before it.
 */
#include "app/GMApplicationMeta.h"

#include "app/Application.h"
#include "app/FactoryPresets.h"
#include "app/FilterParameterSchema.h"
#include "app/PreferenceSchema.h"
#include "engine/ImageFilter.h"
#include "toolkit/GenericDialog.h"

void CGMApplicationMeta::DefineParameters() {
  CApplication& application = *GetApplication();
  for (const CDefinitionRow& row : GetFilterParameterRows()) {
    application.AddParameter(MakeDefinition(row));
    // Rows with neither labels nor flags are finished once appended: 'stvB' stops here, while
    // 'stvA' goes on because of its labels.
    if (row.labels.empty() && row.flags == 0) continue;
    // The lookup finds the list's element, since completing the temporary passed to AddParameter
    // would not reach it.
    if (CValue* added = FindValueById(application.GetSession().GetValues(), row.id)) {
      CompleteDefinition(*added, row);
    }
  }
}

void CGMApplicationMeta::DefinePreferences() {
  CApplication& application = *GetApplication();
  for (const CDefinitionRow& row : GetPreferenceRows()) {
    application.AddPreference(MakeDefinition(row));
    if (row.labels.empty() && row.flags == 0) continue;
    if (CValue* added = FindValueById(application.GetPreferences(), row.id)) {
      CompleteDefinition(*added, row);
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
