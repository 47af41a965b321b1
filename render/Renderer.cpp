/*
 * Tracks the current renderer in one pointer; destroying a renderer that is no longer current
 * leaves it alone.
 */
#include "render/Renderer.h"

#include "base/Log.h"

namespace pr {

namespace {
Renderer* current = nullptr;
} // namespace

Renderer* Renderer::Current()
{
    return current;
}

Renderer::~Renderer()
{
    PH_LOG(2, "renderer destroyed.");
    if (current == this)
        current = nullptr;
}

void Renderer::Publish()
{
    current = this;
}

} // namespace pr
