#pragma once

#include "base/Pointer.h"
#include "base/String.h"

#include <cstdint>
#include <map>

namespace pr {
class Font;
class Texture;
} // namespace pr

// The one cache of textures and fonts by name (names compared byte-wise),
// with the built-in font "SystemFont". It owns one reference of everything
// it holds; users that keep a texture or font retain it themselves.
class ResourceCache {
public:
    // Makes the built-in font; needs the current renderer. Publishes itself.
    ResourceCache();
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // The cache made last and not yet destroyed; null when none.
    static ResourceCache* Current();

    // Lookup
    // The cached texture, loaded on first request; null (and "Texture not
    // found: " at level 2) when missing: the next request tries again.
    pr::Texture* GetTexture(const ph::string& name);
    // The cached font, loaded on first request; a font that failed to load
    // is kept empty and not loaded again.
    pr::Font* GetFont(const ph::string& name);

    // Dropping
    // Drops every texture and every font, "SystemFont" included.
    void Clear();
    // Drops every texture; fonts stay. Textures in use elsewhere live on.
    void ClearTextures();

    // Loading
    // A new texture (count 1, the caller's) for the name, searched by
    // extension when missing; null when none can be found or decoded.
    static pr::Texture* LoadTexture(const ph::string& path, const ph::string& alphaPath);
    // Tries directory/base.{png,jpg,rgb.jpg,jpeg}; the last existing wins.
    static bool FindTextureFile(
        const ph::string& directory, const ph::string& base, ph::string& chosenPath, ph::string& chosenExtension);
    // Gives colour the red channel of alpha as its alpha channel, the alpha
    // picture stretched over the colour picture by nearest sampling.
    static void MergeAlphaChannel(pr::Texture* colour, pr::Texture* alpha);
    // The pixel work of MergeAlphaChannel on B,G,R,A rows: the w x h image
    // area of colour takes the alpha picture's aw x ah image area.
    static void MergeAlphaPixels(
        uint8_t* colour, int pitch, int w, int h, const uint8_t* alpha, int alphaPitch, int aw, int ah);

private:
    std::map<ph::string, ph::Pointer<pr::Texture>> textures;
    std::map<ph::string, ph::Pointer<pr::Font>> fonts;
};
