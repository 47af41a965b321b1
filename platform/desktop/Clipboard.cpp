#include "platform/desktop/Clipboard.h"

#include "platform/input/KeyTranslation.h"

#include <SDL.h>

namespace platform {

bool ReadClipboardText(std::string& text)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return false;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8)
        return false;
    text = ConvertUtf8ToWindows1252(utf8);
    SDL_free(utf8);
    return true;
}

bool WriteClipboardText(const std::string& utf8)
{
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(utf8.c_str()) == 0;
}

} // namespace platform
