/*
 * Holds a cursor's shared animation and builds named cursors from a texture, returned
 * autoreleased.
 */
#include "framework/app/Cursor.h"

#include "base/AutoreleasePool.h"
#include "platform/window/Cursor.h"
#include "render/Animation.h"

namespace wf {

Cursor::Cursor()
    : systemCursor(platform::Cursor::Arrow())
{
}

Cursor::~Cursor() = default;

pr::Animation* Cursor::GetAnimation() const
{
    return animation.Get();
}

void Cursor::SetAnimation(pr::Animation* value)
{
    animation = ph::Pointer<pr::Animation>(value);
}

Cursor* CreateCursorByTextureName(const ph::string& name, const ph::string& textureName)
{
    if (name.empty() || textureName.empty())
        return nullptr;
    // The local pointer adopts the new animation's first reference and SetAnimation takes another,
    // so the cursor still holds it once the local goes.
    ph::Pointer<pr::Animation> animation(new pr::Animation(textureName), ph::adopt);
    Cursor* cursor = new Cursor;
    cursor->SetName(name);
    cursor->SetAnimation(animation.Get());
    return ph::Autorelease(cursor);
}

} // namespace wf
