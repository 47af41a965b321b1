#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "game/gui/KestinGUIElement.h"

#include <cstdint>

namespace pr {
class Animation;
}

// The game's plain rectangle: its bounds filled with one colour, or with a
// texture stretched over them (tinted by the colour once one is set). A
// textured panel is hit only where its texture is not transparent.
class SimplePanel : public KestinGUIElement {
public:
    // Opaque white, solid, no texture, zero bounds.
    explicit SimplePanel(const ph::string& name);
    ~SimplePanel() override;

    // Alpha first; see MakeGUIColor. Turns the colour on.
    void SetBgColor(int a, int r, int g, int b);
    uint32_t GetBgColor() const { return color; }
    // A new animation of the texture; bounds given as 0 take its size.
    void SetBgTexture(const ph::string& textureName);
    // Not owned by the caller; null when none.
    pr::Animation* GetBgTexture() const { return texture.Get(); }

    // Frame passes
    // Nothing below an effective opacity of 0.01.
    void Render() override;
    // Inside the world bounds; with a texture, where its pixel (unstretched,
    // from the top-left corner) is not transparent. Suspension plays no part.
    bool HitTest(float x, float y) override;

private:
    enum : uint32_t {
        SolidFlag = 1u << 1,
        TexturedFlag = 1u << 2,
    };

    uint32_t panelFlags = SolidFlag;
    uint32_t color = 0xFFFFFFFFu;
    ph::Pointer<pr::Animation> texture;
};

// New panels, autoreleased: attach them in the current phase.
// The alpha comes last here.
SimplePanel* CreateSimplePanelSolid(const ph::string& name, float width, float height, int r, int g, int b, int a);
SimplePanel* CreateSimplePanelTextured(const ph::string& name, float width, float height, const ph::string& texture);
