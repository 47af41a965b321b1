/*
 * Draws its world bounds as a flat colour or as a stretched texture, and tests points against the
 * same bounds. Render reads the flags and the colour afresh at each call, so a setter needs no
 * further step to take effect. The bounds have to be set before the texture, because SetBgTexture
 * fills in a side of 0 from the texture's size.
 */
#include "game/gui/SimplePanel.h"

#include "base/AffineTransform.h"
#include "base/AutoreleasePool.h"
#include "render/Animation.h"
#include "render/DrawFilledRect.h"

SimplePanel::SimplePanel(const ph::string& name)
{
    SetName(name);
}

SimplePanel::~SimplePanel() = default;

void SimplePanel::SetBgColor(int a, int r, int g, int b)
{
    panelFlags |= SolidFlag;
    color = MakeGUIColor(a, r, g, b);
}

void SimplePanel::SetBgTexture(const ph::string& textureName)
{
    texture = ph::AdoptPointer(new pr::Animation(textureName));
    texture->generateAlphaTestCache(1);
    ph::Rect bounds = GetBounds();
    // Each side is filled in on its own: bounds of 200 by 0 with a texture of 64 by 32 become 200
    // by 32.
    if (bounds.width() == 0)
        bounds.size.x = texture->GetWidth();
    if (bounds.height() == 0)
        bounds.size.y = texture->GetHeight();
    SetBounds(bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    panelFlags |= TexturedFlag;
}

void SimplePanel::Render()
{
    const float o = GetEffectiveOpacity();
    // Written as a negated test so that a NaN opacity also draws nothing.
    if (!(o >= 0.01f))
        return;
    const bool textured = (panelFlags & TexturedFlag) && texture;
    uint32_t argb = 0;
    if (textured)
        argb = texture->GetColor();
    if (panelFlags & SolidFlag)
        argb = color;
    argb = FadeGUIColor(argb, o);
    const ph::Rect& b = GetWorldBounds();
    if (!textured) {
        pr::DrawFilledRect(b.minX(), b.minY(), b.width(), b.height(), argb);
        return;
    }
    DrawStretched(texture->GetLocalQuad(), b, argb);
}

bool SimplePanel::HitTest(float x, float y)
{
    if (!GetWorldBounds().Contains(ph::Vec2(x, y)))
        return false;
    if (!texture)
        return true;
    // The inverse transform brings the point into the panel's own coordinates: for a panel merely
    // shifted by (100, 50), the point (110, 60) is looked up at (10, 10).
    const ph::Vec2 local = ph::AffineTransform::Invert(GetWorldTransform()).TransformPoint(ph::Vec2(x, y));
    return texture->IsOpaqueAt(local.x, local.y);
}

SimplePanel* CreateSimplePanelSolid(const ph::string& name, float width, float height, int r, int g, int b, int a)
{
    auto* panel = ph::Autorelease(new SimplePanel(name));
    panel->SetBounds(0, 0, width, height);
    // The alpha moves from last place here to first place there.
    panel->SetBgColor(a, r, g, b);
    return panel;
}

SimplePanel* CreateSimplePanelTextured(const ph::string& name, float width, float height, const ph::string& textureName)
{
    auto* panel = ph::Autorelease(new SimplePanel(name));
    panel->SetBounds(0, 0, width, height);
    panel->SetBgTexture(textureName);
    return panel;
}
