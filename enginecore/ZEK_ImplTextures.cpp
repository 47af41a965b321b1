// The core's own textures and the handles every texture user shares.
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"

#include <cstring>
#include <set>

using platform::PixelFormat;

namespace {

// Every live handle, so a device that goes can empty them first. Never
// destroyed: textures held by other singletons may go after it at exit.
std::set<ZEK_Texture*>& Handles()
{
    static auto* handles = new std::set<ZEK_Texture*>;
    return *handles;
}

// The core whose batch may still name a texture being deleted.
ZEK_Impl* drawingCore = nullptr;

// Entries exist only for textures made by Tex_LoadImage, so null is a normal answer for one from
// Tex_New.
ZEK_TextureEntry* FindEntry(ZEK_TextureEntry* head, ZEK_Texture* texture)
{
    for (ZEK_TextureEntry* e = head; e; e = e->next)
        if (e->texture == texture)
            return e;
    return nullptr;
}

} // namespace

ZEK_Texture* ZEK_NewTextureHandle(platform::GraphicsDevice* gfx, platform::GfxTexture* native)
{
    // Passing null through lets callers hand over the device's result unchecked and test just the
    // handle.
    if (!native)
        return nullptr;
    ZEK_Texture* texture = new ZEK_Texture { native, gfx };
    Handles().insert(texture);
    return texture;
}

void ZEK_SetDrawingCore(ZEK_Impl* core)
{
    drawingCore = core;
}

void ZEK_DeleteTextureHandle(ZEK_Texture* texture)
{
    // Erasing from the set doubles as the validity check: a handle already deleted, or one not
    // made here, is turned away before its memory is touched.
    if (!texture || Handles().erase(texture) == 0)
        return;
    // Quads already batched with it are drawn now, and the batch forgets it:
    // a new texture at the same address must be bound again.
    if (ZEK_Impl* core = ZEK_Impl::InstanceCount() > 0 ? drawingCore : nullptr) {
        // The flush must come before the bindings are cleared and the native texture is released,
        // since the waiting quads still need it.
        if (core->currentTexture == texture || core->currentTexture2 == texture)
            core->FlushBatch();
        platform::GraphicsDevice* gfx = ZEK_GraphicsDevice(*core);
        if (core->currentTexture == texture) {
            core->currentTexture = nullptr;
            if (gfx)
                gfx->SetTexture(0, nullptr);
        }
        if (core->currentTexture2 == texture) {
            core->currentTexture2 = nullptr;
            if (gfx)
                gfx->SetTexture(1, nullptr);
        }
    }
    // Both pointers are null once ZEK_ForgetNativeTextures has run; then only the handle is left
    // to delete.
    if (texture->native && texture->gfx)
        texture->gfx->ReleaseTexture(texture->native);
    delete texture;
}

// The handles stay allocated and registered, so their owners can still delete them later. Until
// then they report a native size of 0 and can't be locked.
void ZEK_ForgetNativeTextures()
{
    for (ZEK_Texture* texture : Handles()) {
        texture->native = nullptr;
        texture->gfx = nullptr;
    }
}

ZEK_Texture* ZEK_Impl::Tex_New(int32_t width, int32_t height)
{
    platform::GraphicsDevice* gfx = ZEK_GraphicsDevice(*this);
    ZEK_Texture* texture
        = gfx ? ZEK_NewTextureHandle(gfx, gfx->CreateTexture(width, height, 1, PixelFormat::A8R8G8B8)) : nullptr;
    if (!texture)
        SetError("Can't create texture");
    return texture;
}

ZEK_Texture* ZEK_Impl::Tex_LoadImage(const char* nameOrData, uint32_t size, bool mipmaps)
{
    // A size of 0 means nameOrData is a resource name; any other size means it points to that many
    // bytes of image data in memory.
    if (!nameOrData)
        return nullptr;
    const void* bytes = nameOrData;
    void* fileData = nullptr;
    if (size == 0) {
        fileData = Res_ReadFile(nameOrData, &size);
        if (!fileData)
            return nullptr;
        bytes = fileData;
    }
    // DDS files try their own format first, every other file A8R8G8B8 first.
    const bool dds = size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0;
    const PixelFormat first = dds ? PixelFormat::Unknown : PixelFormat::A8R8G8B8;
    const PixelFormat second = dds ? PixelFormat::A8R8G8B8 : PixelFormat::Unknown;
    platform::GraphicsDevice* gfx = ZEK_GraphicsDevice(*this);
    platform::ImageInfo info;
    platform::GfxTexture* native = nullptr;
    if (gfx) {
        // The second format is tried only if the first fails. info is filled by the call, and its
        // image size goes into the entry below.
        native = gfx->CreateTextureFromImage(bytes, size, mipmaps, first, &info);
        if (!native)
            native = gfx->CreateTextureFromImage(bytes, size, mipmaps, second, &info);
    }
    // The bytes have to outlive both attempts. Data passed in by the caller leaves fileData null
    // and isn't freed.
    if (fileData)
        Res_FreeData(fileData);
    if (!native) {
        SetError("Can't create texture");
        return nullptr;
    }
    ZEK_Texture* texture = ZEK_NewTextureHandle(gfx, native);
    // The image's own size is kept because the native texture may have another one; Tex_Width and
    // Tex_Height choose between them by imageSize.
    textures = new ZEK_TextureEntry { texture, info.width, info.height, textures };
    return texture;
}

void ZEK_Impl::Tex_Delete(ZEK_Texture* texture)
{
    // A texture from Tex_New has no entry, so the loop finds nothing and the handle is still
    // deleted below.
    for (ZEK_TextureEntry** link = &textures; *link; link = &(*link)->next) {
        if ((*link)->texture == texture) {
            ZEK_TextureEntry* entry = *link;
            *link = entry->next;
            delete entry;
            break;
        }
    }
    ZEK_DeleteTextureHandle(texture);
}

int32_t ZEK_Impl::Tex_Width(ZEK_Texture* texture, bool imageSize)
{
    if (!texture)
        return 0;
    if (imageSize) {
        const ZEK_TextureEntry* entry = FindEntry(textures, texture);
        // With imageSize set, a texture that wasn't loaded from an image gives 0, even though its
        // native width is known.
        return entry ? entry->width : 0;
    }
    return texture->native ? texture->native->width : 0;
}

int32_t ZEK_Impl::Tex_Height(ZEK_Texture* texture, bool imageSize)
{
    if (!texture)
        return 0;
    if (imageSize) {
        const ZEK_TextureEntry* entry = FindEntry(textures, texture);
        return entry ? entry->height : 0;
    }
    return texture->native ? texture->native->height : 0;
}

uint32_t* ZEK_Impl::Tex_Lock(ZEK_Texture* texture, bool readOnly, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // A missing native texture or a format that can't be locked returns null without setting an
    // error; a lock refused by the device does set one.
    if (!texture || !texture->native || !texture->gfx || !platform::IsLockableFormat(texture->native->format))
        return nullptr;
    platform::GfxTexture* native = texture->native;
    // A zero width or height selects the whole texture, whatever x and y were.
    if (w == 0 || h == 0) {
        x = y = 0;
        w = native->width;
        h = native->height;
    }
    uint8_t* pixels = texture->gfx->LockTexture(native, x, y, w, h, readOnly);
    if (!pixels) {
        SetError("Can't lock texture");
        return nullptr;
    }
    return reinterpret_cast<uint32_t*>(pixels);
}

void ZEK_Impl::Tex_Unlock(ZEK_Texture* texture)
{
    // The same tests as in Tex_Lock make this do nothing if the device went away between lock and
    // unlock.
    if (texture && texture->native && texture->gfx)
        texture->gfx->UnlockTexture(texture->native);
}
