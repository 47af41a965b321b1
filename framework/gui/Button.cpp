#include "framework/gui/Button.h"

#include "base/AffineTransform.h"
#include "enginecore/CoreReference.h"
#include "framework/gui/TextField.h"
#include "render/Animation.h"
#include "render/Texture.h"

#include <algorithm>

namespace wf {

Button::Button(const ph::string& name, const ph::string& textureName)
    : caption(ph::AdoptPointer(new TextField))
    , hint(ph::AdoptPointer(new TextField))
{
    SetName(name);
    if (!textureName.empty()) {
        SetTexture(textureName);
        SetMode(FourFrames);
    }
    Add(caption.Get());
    Add(hint.Get());
    hint->SetVisible(false);
}

Button::~Button()
{
    caption.Reset();
    hint.Reset();
    texture.Reset();
}

ph::string Button::GetTitle() const
{
    return caption->GetText();
}

void Button::SetTitle(const ph::string& title)
{
    caption->SetText(title);
}

void Button::SetTexture(const ph::string& textureName)
{
    HoldTexture(ph::AdoptPointer(new pr::Animation(textureName)).Get());
}

void Button::SetTexture(pr::Animation* animation)
{
    HoldTexture(animation);
}

void Button::HoldTexture(pr::Animation* animation)
{
    texture = animation;
    if (texture && texture->GetTexture())
        texture->GetTexture()->generateAlphaTestCache(1);
    // A texture of another size gets its own corners.
    SetTransformDirty(true);
}

void Button::SetMode(ButtonMode newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    if (!texture || !texture->GetTexture())
        return;
    const float w = static_cast<float>(texture->GetTexture()->GetImageWidth());
    const float h = static_cast<float>(texture->GetTexture()->GetImageHeight());
    if (mode == SingleFrame) {
        texture->SetFrames(1);
        texture->SetTextureRect(0, 0, w, h);
        texture->SetHotSpot(w / 2, h / 2);
        SetHotSpot(w / 2, h / 2);
    } else if (mode == FourFrames) {
        texture->SetFrames(4);
        texture->SetTextureRect(0, 0, w, h / 4);
        texture->SetHotSpot(w / 2, h / 8);
        SetHotSpot(w / 2, h / 8);
    } else {
        return;
    }
    texture->SetFrame(0);
}

bool Button::Update(float dt)
{
    hint->SetVisible(IsEnabled() && IsOver());
    if (texture) {
        const int wanted = !IsEnabled() ? 3 : IsPressed() ? 2 : IsOver() ? 1 : 0;
        if (wanted != texture->GetFrame())
            texture->SetFrame(wanted);
    }
    return GUIControl::Update(dt);
}

bool Button::UpdateTransform(int stamp)
{
    if (!Element::UpdateTransform(stamp))
        return false;
    if (!texture)
        return true;
    const float w = texture->GetWidth();
    const float h = texture->GetHeight();
    const GfxQuad& quad = texture->GetQuad();
    const ph::Vec2 local[4] = {
        ph::Vec2(quad.v[0].x, quad.v[0].y),
        ph::Vec2(w, quad.v[1].y),
        ph::Vec2(w, h),
        ph::Vec2(quad.v[3].x, h),
    };
    for (int i = 0; i < 4; ++i)
        corners[i] = GetWorldTransform().TransformPoint(local[i]);
    return true;
}

void Button::Render()
{
    BeginClip();
    if (texture) {
        GfxQuad quad = texture->GetQuad();
        const float alpha = std::clamp(255.0f * GetEffectiveOpacity(), 0.0f, 255.0f);
        const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = corners[i].x;
            quad.v[i].y = corners[i].y;
            quad.v[i].colour = colour;
        }
        CoreReference core;
        core->Gfx_DrawLayeredQuad(&quad);
    }
    EndClip();
}

bool Button::HitTest(float x, float y)
{
    if (!texture)
        return false;
    const ph::Vec2 local = ph::AffineTransform::Invert(GetWorldTransform()).TransformPoint(ph::Vec2(x, y));
    return texture->IsOpaqueAt(local.x, local.y);
}

} // namespace wf
