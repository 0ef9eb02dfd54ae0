/*
 * Start reports an uncancelled run without doing any work; about does nothing.
 */
#include "app/ApplicationPlaceholder.h"

bool RunFilterStart() { return true; }

void RunFilterAbout() {}
