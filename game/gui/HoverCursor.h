#pragma once

#include "base/Pointer.h"
#include "base/String.h"

#include <functional>

namespace wf {
class Cursor;
} // namespace wf

// The application's named cursor shown while the mouse is over a game
// element, and the cursor it replaced. Game objects and game GUI elements
// share it.
class HoverCursor {
public:
    HoverCursor();
    // Releases the saved cursor without restoring it.
    ~HoverCursor();

    // Shows the cursor of that name from the game application's table,
    // playing "cursor_change" when it differs from the current one, and
    // saves the current one. Nothing for an empty or unknown name.
    void Enter(const ph::string& name);
    // Restores the saved cursor, if any, and forgets it.
    void Exit();
    // While a cursor is saved, runs enter (the owner's own mouse entry with
    // its new name) and then saves the cursor from before the first entry
    // again, so that leaving still restores it. Nothing otherwise.
    void Reapply(const std::function<void()>& enter);
    bool HasSaved() const { return static_cast<bool>(saved); }

private:
    ph::Pointer<wf::Cursor> saved;
};
