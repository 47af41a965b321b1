/*
 * Stands in for a real graphics device by writing calls down as text lines and copying accepted
 * draws together with the states they ran under. Setters log first and then store their value,
 * Draw snapshots those values with the vertices written through Vertices, and Quads cuts the
 * recorded draws into single quads. Textures are plain memory objects owned by the live set until
 * ReleaseTexture or the destructor frees them. The back buffer receives clears only, so geometry
 * shows up in the draws list and not in pixels. CreateDevice has to succeed before a reset, a
 * read-back or a save can.
 */
#include "platform/graphics/FakeGraphicsDevice.h"

#include "platform/image/ImageDecoder.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// Quads leaves the switch instead of returning in it, so the function ends in a return on every
// path and the switch needs no default.
const char* PrimitiveName(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Lines:
        return "lines";
    case PrimitiveType::Triangles:
        return "triangles";
    case PrimitiveType::Quads:
        break;
    }
    return "quads";
}

// Pads to eight digits so that a colour has one fixed form in the log: 0xFF is written as
// 000000ff.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

} // namespace

// The vertex array gets its full size here and is not resized later, so the pointer from Vertices
// stays good for the life of the device.
FakeGraphicsDevice::FakeGraphicsDevice()
    : vertexArray(kGfxVertexCount)
{
    adapter.driver = "fake";
    adapter.description = "Recording graphics device";
    adapter.version[0] = 1;
}

FakeGraphicsDevice::~FakeGraphicsDevice()
{
    for (GfxTexture* texture : live)
        delete texture;
}

// Quad q of a draw owns the copied vertices 4q to 4q + 3, so the third quad (q = 2) takes 8 to 11.
// Each quad repeats the states of its draw; line and triangle draws are skipped.
std::vector<FakeQuad> FakeGraphicsDevice::Quads() const
{
    std::vector<FakeQuad> quads;
    for (const FakeDraw& draw : draws) {
        if (draw.type != PrimitiveType::Quads)
            continue;
        for (int q = 0; q < draw.count; ++q) {
            FakeQuad quad;
            for (int i = 0; i < 4; ++i)
                quad.v[i] = draw.vertices[size_t(q) * 4 + i];
            quad.texture = draw.texture;
            quad.texture2 = draw.texture2;
            quad.source = draw.source;
            quad.destination = draw.destination;
            quad.colorOp = draw.colorOp;
            quads.push_back(quad);
        }
    }
    return quads;
}

// Compares the leading characters only, so "SetTexture" also finds the "SetTextureTransform"
// lines; a space after the name tells them apart. An empty prefix returns the whole log.
std::vector<std::string> FakeGraphicsDevice::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// Empties the record but not the state: bound textures, blend factors and live textures stay, so
// the next Draw still runs under what was set before.
void FakeGraphicsDevice::ClearRecording()
{
    calls.clear();
    draws.clear();
}

// Uses the creation number and not the address, so the same sequence of calls gives the same text
// on every run.
std::string FakeGraphicsDevice::Name(const GfxTexture* texture)
{
    return texture ? "T" + std::to_string(texture->id) : "null";
}

void FakeGraphicsDevice::Log(const std::string& line)
{
    calls.push_back(line);
}

AdapterInfo FakeGraphicsDevice::GetAdapterInfo()
{
    Log("GetAdapterInfo");
    return adapter;
}

// Leaves no line in calls, as do MaxTextureSize, CooperativeLevel, Vertices and ReadBackBuffer; a
// test that compares the whole log must not expect them.
int FakeGraphicsDevice::MaxTextureUnits()
{
    return textureUnits;
}

int FakeGraphicsDevice::MaxTextureSize()
{
    return maxTextureSize;
}

bool FakeGraphicsDevice::GetDesktopMode(DisplayMode& mode)
{
    Log("GetDesktopMode");
    if (!desktopAvailable)
        return false;
    mode = desktop;
    return true;
}

std::vector<DisplayMode> FakeGraphicsDevice::ListModes()
{
    Log("ListModes");
    return modes;
}

// The attempt is logged before the injected failure is looked at, so a refused one still appears.
// Options follow as words, as in "CreateDevice 800x600 windowed vsync".
bool FakeGraphicsDevice::CreateDevice(const PresentParams& p)
{
    Log("CreateDevice " + std::to_string(p.width) + "x" + std::to_string(p.height)
        + (p.windowed ? " windowed" : " fullscreen") + (p.vsync ? " vsync" : "") + (p.depthBuffer ? " depth" : ""));
    if (failCreateDevice)
        return false;
    hasDevice = true;
    params = p;
    target = nullptr;
    // Four bytes per pixel. ReadBackBuffer and SaveBackBuffer pair this buffer with the size in
    // params, so the two are always set together, here and in ResetDevice.
    backBuffer.assign(size_t(p.width) * size_t(p.height) * 4, 0);
    return true;
}

bool FakeGraphicsDevice::ResetDevice(const PresentParams& p)
{
    Log("ResetDevice " + std::to_string(p.width) + "x" + std::to_string(p.height)
        + (p.windowed ? " windowed" : " fullscreen") + (p.vsync ? " vsync" : "") + (p.depthBuffer ? " depth" : ""));
    if (!hasDevice)
        return false;
    params = p;
    target = nullptr;
    // A reset ends any loss a test has put into state, so CooperativeLevel reports Ok again
    // afterwards.
    state = DeviceState::Ok;
    backBuffer.assign(size_t(p.width) * size_t(p.height) * 4, 0);
    return true;
}

void FakeGraphicsDevice::ReleaseDevice()
{
    Log("ReleaseDevice");
    hasDevice = false;
    target = nullptr;
}

DeviceState FakeGraphicsDevice::CooperativeLevel()
{
    return hasDevice ? state : DeviceState::NoDevice;
}

bool FakeGraphicsDevice::SetRenderTarget(GfxTexture* t)
{
    Log("SetRenderTarget " + Name(t));
    // Null selects the back buffer, and a texture must come from CreateRenderTarget. After a
    // refusal the earlier target stays in force.
    if (failSetRenderTarget || (t && !t->renderTarget))
        return false;
    target = t;
    return true;
}

void FakeGraphicsDevice::Clear(uint32_t argb, bool depth)
{
    Log("Clear " + Hex(argb) + (depth ? " depth" : ""));
    // With a texture as target only the log line is made. Otherwise the buffer is filled whatever
    // the viewport: 0xFF336699 is stored as the bytes 0x99, 0x66, 0x33 and 255, with alpha forced
    // to opaque.
    if (target)
        return;
    for (size_t i = 0; i + 3 < backBuffer.size(); i += 4) {
        backBuffer[i] = uint8_t(argb);
        backBuffer[i + 1] = uint8_t(argb >> 8);
        backBuffer[i + 2] = uint8_t(argb >> 16);
        backBuffer[i + 3] = 255;
    }
}

void FakeGraphicsDevice::WaitFrame()
{
    Log("WaitFrame");
}

void FakeGraphicsDevice::Present()
{
    Log("Present");
}

bool FakeGraphicsDevice::ReadBackBuffer(std::vector<uint8_t>& bgra, int& width, int& height)
{
    if (!hasDevice)
        return false;
    bgra = backBuffer;
    width = params.width;
    height = params.height;
    return true;
}

bool FakeGraphicsDevice::SaveBackBuffer(const std::string& path)
{
    Log("SaveBackBuffer " + path);
    if (!hasDevice)
        return false;
    return SaveBMP(path, backBuffer.data(), params.width, params.height);
}

void FakeGraphicsDevice::SetViewport(int x, int y, int w, int h)
{
    Log("SetViewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " "
        + std::to_string(h));
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
}

void FakeGraphicsDevice::SetViewMatrix(const GfxMatrix& m)
{
    Log("SetViewMatrix");
    view = m;
}

void FakeGraphicsDevice::SetProjectionMatrix(const GfxMatrix& m)
{
    Log("SetProjectionMatrix");
    projection = m;
}

void FakeGraphicsDevice::SetBlendFactors(BlendFactor s, BlendFactor d)
{
    Log("SetBlendFactors " + std::to_string(s) + " " + std::to_string(d));
    source = s;
    destination = d;
}

void FakeGraphicsDevice::SetDepthWrite(bool on)
{
    Log(std::string("SetDepthWrite ") + (on ? "1" : "0"));
    depthWrite = on;
}

void FakeGraphicsDevice::SetDepthTest(bool on)
{
    Log(std::string("SetDepthTest ") + (on ? "1" : "0"));
    depthTest = on;
}

void FakeGraphicsDevice::SetAlphaTest(bool on)
{
    Log(std::string("SetAlphaTest ") + (on ? "1" : "0"));
    alphaTest = on;
}

void FakeGraphicsDevice::SetColorOp(int stage, ColorOp op)
{
    Log("SetColorOp " + std::to_string(stage) + (op == ColorOp::Add ? " add" : " modulate"));
    // The state arrays have two entries, so a call for another stage is logged but not stored.
    // SetSampler and SetTexture keep the same rule.
    if (stage == 0 || stage == 1)
        colorOp[stage] = op;
}

void FakeGraphicsDevice::SetSampler(int stage, bool linear, bool clamp)
{
    Log("SetSampler " + std::to_string(stage) + (linear ? " linear" : " point") + (clamp ? " clamp" : " wrap"));
    if (stage == 0 || stage == 1) {
        samplerLinear[stage] = linear;
        samplerClamp[stage] = clamp;
    }
}

void FakeGraphicsDevice::SetTexture(int stage, GfxTexture* texture)
{
    Log("SetTexture " + std::to_string(stage) + " " + Name(texture));
    if (stage == 0 || stage == 1)
        textures[stage] = texture;
}

void FakeGraphicsDevice::SetTextureTransform(const GfxMatrix& m)
{
    Log("SetTextureTransform");
    textureTransform = m;
}

GfxVertex* FakeGraphicsDevice::Vertices()
{
    return vertexArray.data();
}

// Copies vertices and states instead of pointing at them, because callers overwrite the vertex
// array and change the states for their next draw.
void FakeGraphicsDevice::Draw(PrimitiveType type, int count)
{
    Log(std::string("Draw ") + PrimitiveName(type) + " " + std::to_string(count));
    // The enum value serves as the number of vertices per primitive. Quads() steps through the
    // copy by fours and so depends on the value for quads being 4.
    const int perPrimitive = int(type);
    // A draw that is empty or larger than the vertex array is logged but not recorded;
    // GLGraphicsDevice::Draw shortens an oversized one instead.
    if (count <= 0 || count * perPrimitive > kGfxVertexCount)
        return;
    FakeDraw draw;
    draw.type = type;
    draw.count = count;
    draw.texture = textures[0];
    draw.texture2 = textures[1];
    draw.source = source;
    draw.destination = destination;
    draw.colorOp = colorOp[0];
    draw.depthWrite = depthWrite;
    draw.target = target;
    draw.view = view;
    draw.projection = projection;
    draw.textureTransform = textureTransform;
    draw.vertices.assign(vertexArray.begin(), vertexArray.begin() + count * perPrimitive);
    draws.push_back(std::move(draw));
}

GfxTexture* FakeGraphicsDevice::NewTexture(int width, int height, int levels, PixelFormat format)
{
    GfxTexture* texture = new GfxTexture;
    texture->width = width;
    texture->height = height;
    texture->levels = levels;
    texture->format = format;
    texture->id = nextId++;
    if (IsLockableFormat(format))
        texture->pixels.assign(size_t(width) * size_t(height) * 4, 0);
    // From here the device owns the texture, and LiveTextures counts it until ReleaseTexture.
    live.insert(texture);
    return texture;
}

GfxTexture* FakeGraphicsDevice::CreateTexture(int width, int height, int levels, PixelFormat format)
{
    Log("CreateTexture " + std::to_string(width) + "x" + std::to_string(height));
    if (failCreateTexture || width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize
        || !IsLockableFormat(format))
        return nullptr;
    return NewTexture(width, height, levels < 1 ? 1 : levels, format);
}

GfxTexture* FakeGraphicsDevice::CreateTextureFromImage(
    const void* bytes, size_t size, bool mipmaps, PixelFormat format, ImageInfo* info)
{
    Log("CreateTextureFromImage " + std::to_string(size) + (mipmaps ? " mipmaps" : ""));
    if (failCreateTexture)
        return nullptr;
    DecodedImage image;
    if (!DecodeImage(bytes, size, maxTextureSize, image))
        return nullptr;
    const bool compressed = !IsLockableFormat(image.info.format);
    // Unknown takes the image's own format. A different format passes only when both are lockable,
    // since compressed blocks are not converted: a DXT1 image asked for as X8R8G8B8 gives null.
    if (format != PixelFormat::Unknown && format != image.info.format && (compressed || !IsLockableFormat(format)))
        return nullptr;
    const PixelFormat chosen = format == PixelFormat::Unknown ? image.info.format : format;
    int levels = 1;
    // Adds one level for each halving of the longer side, so 256 x 64 gives 9. Only the number is
    // kept; no smaller images are made.
    if (mipmaps && !compressed)
        for (int side = std::max(image.info.width, image.info.height); side > 1; side /= 2)
            ++levels;
    GfxTexture* texture = NewTexture(image.info.width, image.info.height, levels, chosen);
    // Replaces the zeroes from NewTexture with the decoded pixels. For a compressed image only
    // size, format and id are kept.
    if (!compressed)
        texture->pixels = std::move(image.data);
    if (info)
        *info = image.info;
    return texture;
}

GfxTexture* FakeGraphicsDevice::CreateRenderTarget(int width, int height)
{
    Log("CreateRenderTarget " + std::to_string(width) + "x" + std::to_string(height));
    if (failRenderTarget || width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize)
        return nullptr;
    GfxTexture* texture = NewTexture(width, height, 1, PixelFormat::X8R8G8B8);
    // SetRenderTarget and AddDepthBuffer go by this flag and refuse textures without it.
    texture->renderTarget = true;
    return texture;
}

bool FakeGraphicsDevice::AddDepthBuffer(GfxTexture* t)
{
    Log("AddDepthBuffer " + Name(t));
    if (failDepthBuffer || !t || !t->renderTarget)
        return false;
    t->hasDepth = true;
    return true;
}

uint8_t* FakeGraphicsDevice::LockTexture(GfxTexture* t, int x, int y, int w, int h, bool readOnly)
{
    Log("LockTexture " + Name(t) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " "
        + std::to_string(h) + (readOnly ? " read" : ""));
    return LockTexturePixels(t, x, y, w, h, readOnly);
}

void FakeGraphicsDevice::UnlockTexture(GfxTexture* t)
{
    Log("UnlockTexture " + Name(t));
    if (t)
        t->locked = false;
}

void FakeGraphicsDevice::ReleaseTexture(GfxTexture* t)
{
    Log("ReleaseTexture " + Name(t));
    if (!t || live.erase(t) == 0)
        return;
    // Unbinding before the delete keeps later draws from recording a freed texture. Draws already
    // recorded keep their pointer, which must not be followed after this.
    for (GfxTexture*& bound : textures)
        if (bound == t)
            bound = nullptr;
    if (target == t)
        target = nullptr;
    delete t;
}

} // namespace platform
