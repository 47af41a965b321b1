/*
 * Gives the core's graphics members inert bodies, so a caller meets a core whose graphics cannot
 * start. StartGraphics records an error and fails, creation and lock calls return null, sizes are
 * 0 and drawing calls have no effect. ClearQuad does real work, because it needs nothing but the
 * quad itself.
 */
#include "enginecore/ZEK_Impl.h"

// Placeholders for the core's drawing, device, render-target and texture
// operations until the graphics half replaces this file.

void ClearQuad(GfxQuad& quad)
{
    // The blend mode is saved first, since assigning a default quad would overwrite it.
    int32_t blend = quad.blend;
    quad = GfxQuad();
    quad.blend = blend;
}

void PaintWindowBlack(platform::Window*)
{
}

bool ZEK_Impl::StartGraphics()
{
    // The message is set before returning, so the reason for the failure is recorded when the
    // caller sees false.
    SetError("Can't create D3D interface");
    return false;
}

void ZEK_Impl::FinishGraphics()
{
}
void ZEK_Impl::AdjustWindow()
{
}

bool ZEK_Impl::RestoreDevice()
{
    return false;
}

bool ZEK_Impl::InitDeviceObjects()
{
    return false;
}

void ZEK_Impl::OnWindowResize(int32_t, int32_t)
{
}
void ZEK_Impl::FlushBatch(bool)
{
}
void ZEK_Impl::ApplyBlendMode(int32_t)
{
}
void ZEK_Impl::SetProjection(int32_t, int32_t)
{
}

int32_t ZEK_Impl::FormatRank(int32_t)
{
    return 0;
}

void ZEK_Impl::ApplyTextureFilter()
{
}
void ZEK_Impl::ApplyTextureClamp()
{
}
void ZEK_Impl::System_SaveScreenshot(const char*)
{
}

bool ZEK_Impl::Gfx_BeginScene(ZEK_RenderTarget*)
{
    // False tells the caller that no scene was opened.
    return false;
}

void ZEK_Impl::Gfx_PresentScene()
{
}
void ZEK_Impl::Gfx_FillColor(uint32_t)
{
}
void ZEK_Impl::Gfx_DrawLine(float, float, float, float, uint32_t, float)
{
}
void ZEK_Impl::Gfx_DrawTriangle(const GfxTriangle*)
{
}
void ZEK_Impl::Gfx_DrawQuad(const GfxQuad*)
{
}
void ZEK_Impl::Gfx_DrawLayeredQuad(const GfxQuad*)
{
}

GfxVertex* ZEK_Impl::Gfx_OpenBatch(int32_t, ZEK_Texture*, ZEK_Texture*, int32_t, int32_t* capacity)
{
    // A zero capacity means that a caller which fills up to this limit writes nothing through the
    // null pointer.
    if (capacity)
        *capacity = 0;
    return nullptr;
}

void ZEK_Impl::Gfx_CloseBatch(int32_t)
{
}
void ZEK_Impl::Gfx_SetClipRect(int32_t, int32_t, int32_t, int32_t)
{
}
void ZEK_Impl::Gfx_SetViewTransform(float, float, float, float, float, float, float)
{
}

ZEK_RenderTarget* ZEK_Impl::RTarget_New(int32_t, int32_t, bool)
{
    return nullptr;
}

void ZEK_Impl::RTarget_Delete(ZEK_RenderTarget*)
{
}

ZEK_Texture* ZEK_Impl::RTarget_Texture(ZEK_RenderTarget*)
{
    return nullptr;
}

ZEK_Texture* ZEK_Impl::Tex_New(int32_t, int32_t)
{
    return nullptr;
}

ZEK_Texture* ZEK_Impl::Tex_LoadImage(const char*, uint32_t, bool)
{
    return nullptr;
}

void ZEK_Impl::Tex_Delete(ZEK_Texture*)
{
}

int32_t ZEK_Impl::Tex_Width(ZEK_Texture*, bool)
{
    // Callers that divide by a texture size must allow for 0 here.
    return 0;
}

int32_t ZEK_Impl::Tex_Height(ZEK_Texture*, bool)
{
    return 0;
}

uint32_t* ZEK_Impl::Tex_Lock(ZEK_Texture*, bool, int32_t, int32_t, int32_t, int32_t)
{
    return nullptr;
}

void ZEK_Impl::Tex_Unlock(ZEK_Texture*)
{
}
