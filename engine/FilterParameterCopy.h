// The hand-over of parameters from the application to the engine: plain copies of the
// definitions and values that worker threads may read while the host's thread goes on
// changing the session's values.
// [host thread: made before a render starts; afterwards only read]
#pragma once

#include "engine/FilterParameters.h"
#include "model/ValueList.h"

// Id, range, default, step and scale of every definition, in list order.
CParameterDefinitions CopyParameterDefinitions(const TValueList<CValue>& definitions);

// Every value in list order: its id, current index, every value of its value map and
// the list that its current index reads (after the fallback to the plain list).
CParameterList CopyParameterValues(const TValueList<CValueData>& values);
