// The file search and the alpha merge of the resource cache.
#include "render/ResourceCache.h"

#include "base/FileSystem.h"

#include <algorithm>

bool ResourceCache::FindTextureFile(
    const ph::string& directory, const ph::string& base, ph::string& chosenPath, ph::string& chosenExtension)
{
    static const char* const extensions[] = { "png", "jpg", "rgb.jpg", "jpeg" };
    bool found = false;
    for (const char* extension : extensions) {
        const ph::string candidate = directory + "/" + base + "." + extension;
        if (ph::FileSystem::Instance()->Exists(candidate, false)) {
            // The loop runs on after a hit, so a later extension overwrites an earlier one: with
            // both base.png and base.jpg present, the jpg is returned. When nothing exists, both
            // outputs keep the values the caller gave them.
            chosenPath = candidate;
            chosenExtension = extension;
            found = true;
        }
    }
    return found;
}

void ResourceCache::MergeAlphaPixels(
    uint8_t* colour, int pitch, int w, int h, const uint8_t* alpha, int alphaPitch, int aw, int ah)
{
    if (!colour || !alpha || w <= 0 || h <= 0 || aw <= 0 || ah <= 0)
        return;
    for (int y = 0; y < h; ++y) {
        // The product is taken in 64 bits so that large pictures cannot overflow int. With h = 4
        // and ah = 2, rows 0 to 3 read alpha rows 0, 0, 1, 1.
        const int sy = std::min(static_cast<int>(int64_t(y) * ah / h), ah - 1);
        uint8_t* row = colour + int64_t(y) * pitch;
        const uint8_t* source = alpha + int64_t(sy) * alphaPitch;
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(static_cast<int>(int64_t(x) * aw / w), aw - 1);
            // B, G, R, A: the alpha byte takes the source's red.
            row[x * 4 + 3] = source[sx * 4 + 2];
        }
    }
}
