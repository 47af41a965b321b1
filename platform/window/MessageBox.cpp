/*
 * Converts caption and text to UTF-8 and shows them in SDL's simple message box, with stderr as
 * the fallback.
 */
#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/input/KeyTranslation.h"
#include "platform/window/Window.h"

namespace platform {

bool ShowMessageBox(Window* parent, const std::string& caption, const std::string& text, MessageBoxKind kind)
{
    uint32_t flags = kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR
        : kind == MessageBoxKind::Warning          ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
    // Engine texts are Windows-1252.
    std::string utf8Caption = ConvertWindows1252ToUtf8(caption);
    std::string utf8Text = ConvertWindows1252ToUtf8(text);
    // A destroyed parent has a null SDL window, so its box is shown without an owner, as for no
    // parent.
    SDL_Window* sdlParent = parent ? parent->GetSdlWindow() : nullptr;
    // SDL returns 0 for success.
    if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), sdlParent) == 0)
        return true;
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    return false;
}

} // namespace platform
