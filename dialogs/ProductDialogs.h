// The makers of the product's dialogs that the entry point installs in the product
// object (CGMApplication::SetDialogMakers).
#pragma once

// Installs the about boxes, the preferences dialog and the update check.
void InstallProductDialogs();
