/*
 * Keeps one shared arrow cursor and shows or hides the pointer.
 */
#include "platform/window/Cursor.h"

#include <SDL.h>

namespace platform {

Cursor* Cursor::Arrow()
{
    static Cursor arrow;
    // Created on first use and tried again on later calls, so asking before video starts is not
    // final.
    if (!arrow.sdlCursor && SDL_WasInit(SDL_INIT_VIDEO))
        arrow.sdlCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return &arrow;
}

void SetCursor(Cursor* cursor)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (cursor->GetSdlCursor())
        SDL_SetCursor(cursor->GetSdlCursor());
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace platform
