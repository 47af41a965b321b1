#pragma once

namespace wf {

class Cursor;

// Draws the cursor at a layout position as the display mode asks: mode 1
// the animation on the point, mode 4 a smaller one beside the system arrow
// (only for cursors flagged for it), every other mode nothing.
void DrawCursor(int mode, Cursor* cursor, float x, float y);

} // namespace wf
