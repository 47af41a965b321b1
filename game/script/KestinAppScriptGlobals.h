#pragma once

#include "base/String.h"

// Globals the engine gives the scripts (_START_WITH_LOGO, _START_WITH_LEVEL),
// set in the script VM's global table.
void SetScriptGlobal(const char* name, bool value);
void SetScriptGlobal(const char* name, const ph::string& value);
