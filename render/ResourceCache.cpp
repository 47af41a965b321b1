/*
 * Keeps textures and fonts by name and loads them on first request. The maps own a reference to
 * each entry, while the getters return plain pointers without adding one, so a caller that keeps a
 * result past a clear needs its own reference. LoadTexture finds the file and can merge a separate
 * alpha image into it.
 */
#include "render/ResourceCache.h"

#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/StringUtils.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/SystemFontData.h"
#include "render/Texture.h"

namespace {

ResourceCache* current = nullptr;

pr::Texture* TextureFromFile(const ph::string& path)
{
    pr::Renderer* renderer = pr::Renderer::Current();
    return renderer ? renderer->CreateTextureFromFile(path, false) : nullptr;
}

} // namespace

ResourceCache::ResourceCache()
{
    // The renderer has to be current before the cache is made; otherwise the system font is built
    // with a null texture.
    pr::Renderer* renderer = pr::Renderer::Current();
    pr::Texture* image
        = renderer ? renderer->CreateTextureFromMemory(pr::systemFontImage, pr::systemFontImageSize, false) : nullptr;
    fonts["SystemFont"] = ph::AdoptPointer(new pr::Font(image, pr::systemFontDescription));
    // The font has its own reference by now, so the one from creation is dropped.
    if (image)
        image->Release();
    current = this;
}

ResourceCache::~ResourceCache()
{
    Clear();
    // A cache made later may have taken over the pointer, which must then stay.
    if (current == this)
        current = nullptr;
}

ResourceCache* ResourceCache::Current()
{
    return current;
}

pr::Texture* ResourceCache::GetTexture(const ph::string& name)
{
    // The lookup adds an empty entry for a new name. A failed load leaves it empty, so the next
    // request tries again.
    ph::Pointer<pr::Texture>& entry = textures[name];
    if (entry)
        return entry.Get();
    pr::Texture* loaded = LoadTexture(name, "");
    if (loaded && loaded->IsValid()) {
        entry = ph::AdoptPointer(loaded);
        return loaded;
    }
    if (loaded)
        loaded->Release();
    if (ph::logVerbosity > 1)
        PH_LOG(2, "Texture not found: " << name);
    return nullptr;
}

pr::Font* ResourceCache::GetFont(const ph::string& name)
{
    ph::Pointer<pr::Font>& entry = fonts[name];
    // The font is stored even when its file could not be read, so later requests return that empty
    // font without another try.
    if (!entry)
        entry = ph::AdoptPointer(new pr::Font(name));
    return entry.Get();
}

void ResourceCache::Clear()
{
    // Swapped out first, so destructors that reach the cache find it consistent.
    std::map<ph::string, ph::Pointer<pr::Texture>> oldTextures;
    // Locals are destroyed in reverse order, so the fonts go before the textures.
    std::map<ph::string, ph::Pointer<pr::Font>> oldFonts;
    oldTextures.swap(textures);
    oldFonts.swap(fonts);
}

void ResourceCache::ClearTextures()
{
    // Fonts stay, and each keeps its texture alive through its own pointer.
    std::map<ph::string, ph::Pointer<pr::Texture>> old;
    old.swap(textures);
}

pr::Texture* ResourceCache::LoadTexture(const ph::string& path_, const ph::string& alphaPath_)
{
    ph::string path = path_, alphaPath = alphaPath_;
    ph::NormalizeSlashes(path);
    ph::NormalizeSlashes(alphaPath);
    ph::FileSystem* files = ph::FileSystem::Instance();
    const bool exists = files->Exists(path, false);
    const ph::string base = ph::PathBaseName(path);
    const ph::string directory = ph::PathDirectory(path);
    ph::string extension = ph::PathExtension(path);
    ph::string chosen = path;
    if (!exists) {
        // The search needs both a directory and a base name; without them a missing file simply
        // gives null.
        if (base.empty() || directory.empty())
            return nullptr;
        if (!FindTextureFile(directory, base, chosen, extension))
            return nullptr;
    }
    pr::Texture* texture = TextureFromFile(chosen);
    if (!texture)
        return nullptr;
    if (extension == "rgb.jpg") {
        // With directory "ui" and base "panel" this is "ui/panel.alpha.jpg". If that image is
        // missing or fails to load, the colour texture is returned as it is.
        const ph::string alphaFile = !alphaPath.empty() ? alphaPath : directory + "/" + base + ".alpha.jpg";
        if (files->Exists(alphaFile, false)) {
            if (pr::Texture* alpha = TextureFromFile(alphaFile)) {
                MergeAlphaChannel(texture, alpha);
                alpha->Release();
            }
        }
    }
    return texture;
}

void ResourceCache::MergeAlphaChannel(pr::Texture* colour, pr::Texture* alpha)
{
    uint8_t* target = static_cast<uint8_t*>(colour->Lock(0, 0, 0, 0, 0));
    const uint8_t* source = static_cast<const uint8_t*>(alpha->Lock(0, 0, 0, 0, 1));
    if (target && source) {
        // Rows are spaced by the texture width at 4 bytes a pixel, while the image size bounds the
        // area: a 200-pixel image in a 256-pixel texture has rows 1024 bytes apart.
        MergeAlphaPixels(target, colour->GetTextureWidth() * 4, colour->GetImageWidth(), colour->GetImageHeight(),
            source, alpha->GetTextureWidth() * 4, alpha->GetImageWidth(), alpha->GetImageHeight());
    }
    // Each lock that worked is given back, also when the other failed.
    if (target)
        colour->Unlock();
    if (source)
        alpha->Unlock();
}
