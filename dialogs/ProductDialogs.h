// The makers of the product's dialogs that the entry point installs in the product
// object (CGMApplication::SetDialogMakers).
#pragma once

// Installs the about boxes, the preferences dialog, the update check, and the runs of
// the preset manager and the save-preset dialog the window opens.
void InstallProductDialogs();
