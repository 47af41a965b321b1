#pragma once

struct SDL_Cursor;

namespace platform {

// A system cursor shape.
class Cursor {
public:
    // The shared arrow; null when SDL has none.
    static Cursor* Arrow();
    SDL_Cursor* GetSdlCursor() const { return sdlCursor; }

private:
    SDL_Cursor* sdlCursor = nullptr;
};

// SetCursor stand-in: shows the cursor, or hides it for null.
void SetCursor(Cursor* cursor);

} // namespace platform
