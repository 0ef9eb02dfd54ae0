// What the start and about selectors run until the application object exists.
#pragma once

// The whole filtering work of a start call; false when the user cancelled.
// For now it returns at once and leaves the image as it is.
bool RunFilterStart();

// Shows the about box. For now it shows nothing.
void RunFilterAbout();
