#include "framework/app/DrawCursor.h"

#include "framework/app/Cursor.h"
#include "render/Animation.h"

namespace wf {

namespace {

// Where mode 4 puts the image beside the system arrow, and its size.
const float kBesideArrowX = 20.0f;
const float kBesideArrowY = 15.0f;
const float kBesideArrowScale = 0.7f;

} // namespace

void DrawCursor(int mode, Cursor* cursor, float x, float y)
{
    pr::Animation* animation = cursor ? cursor->GetAnimation() : nullptr;
    if (!animation)
        return;
    if (mode == 1)
        animation->DrawTransformed(x, y, cursor->GetAngle(), 1.0f, 1.0f);
    else if (mode == 4 && (cursor->GetFlags() & Cursor::DrawInMode4Flag))
        animation->DrawTransformed(
            x + kBesideArrowX, y + kBesideArrowY, cursor->GetAngle(), kBesideArrowScale, kBesideArrowScale);
}

} // namespace wf
