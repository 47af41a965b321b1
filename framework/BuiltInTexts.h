#pragma once

#include "base/String.h"

namespace wf {

// The localised text of a key: the built-in "WARNING", "NO_SOUND_CARD",
// "FORCING_FULLSCREEN" and "CANNOT_SWITCH_WINDOWED", else "$" + key.
ph::string LocalizedText(const ph::string& key);

} // namespace wf
