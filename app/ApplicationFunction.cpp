#include "app/ApplicationFunction.h"

CApplicationFunction::~CApplicationFunction() = default;
