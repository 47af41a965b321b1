/*
 * Looks a key up in a small fixed table by exact comparison, one entry after another.
 */
#include "framework/BuiltInTexts.h"

namespace wf {

ph::string LocalizedText(const ph::string& key)
{
    static const struct {
        const char* key;
        const char* text;
    } builtIn[] = {
        { "WARNING", "Warning!" },
        { "NO_SOUND_CARD", "Sound card not detected. The game will continue without audio." },
        { "FORCING_FULLSCREEN",
            "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to "
            "full screen." },
        { "CANNOT_SWITCH_WINDOWED",
            "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported." },
    };
    for (const auto& entry : builtIn)
        if (key == entry.key)
            return entry.text;
    // An unknown key stays visible on screen instead of giving an empty text: "QUIT" becomes
    // "$QUIT".
    return "$" + key;
}

} // namespace wf
