// The makers of the product's dialogs that the entry point installs in the product
// object (CGMApplication::SetDialogMakers).
#pragma once

// Installs the about boxes, the preferences dialog, the update check, and the preset
// manager, the bracketing dialog and the save-preset dialog that the filter window runs.
void InstallProductDialogs();
