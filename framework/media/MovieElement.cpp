/*
 * Plays a Theora clip as a sprite, with an optional music track steering its clock. PlayMovie
 * opens the file, builds the clip, then the texture sized from it, then the soundtrack, and sets
 * playing last, so a failed start leaves the element idle. While playing is set, Update advances
 * movieTime and uploads the frame due, and Render draws the sprite as long as the texture exists.
 * StopMovie releases the texture, clip and soundtrack together.
 */
#include "framework/media/MovieElement.h"

#include "base/FileSystem.h"
#include "base/Log.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/audio/AudioManager.h"
#include "framework/media/TheoraVideoClip.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/Animation.h"
#include "render/Renderer.h"

#include <algorithm>

namespace wf {

namespace {

// The sound may lead the picture by this much before the picture jumps.
const float syncTolerance = 0.05f;

// The largest picture side a texture can take on the current device.
int32_t MaxPictureSide()
{
    int32_t side = TheoraVideoClip::maxPictureSide;
    // Without a core, a device or a positive reported size the clip's own 4096 stands; a device
    // reporting 2048 lowers it to 2048.
    if (ZEK_Impl* core = ZEK_Impl::Instance())
        if (platform::GraphicsDevice* device = ZEK_GraphicsDevice(*core))
            if (device->MaxTextureSize() > 0)
                side = std::min(side, int32_t(device->MaxTextureSize()));
    return side;
}

} // namespace

MovieElement::MovieElement()
{
    SetHitTestBoundsOnly(true);
}

MovieElement::~MovieElement()
{
    if (playing)
        StopMovie();
}

void MovieElement::PlayMovie(const ph::string& movieFile_, const ph::string& audioFile_)
{
    movieFile = movieFile_;
    audioFile = audioFile_;
    if (playing)
        return;
    ph::Pointer<ph::IInputStream> input(ph::FileSystem::Instance()->OpenForRead(movieFile, false), ph::adopt);
    if (!input) {
        PH_LOG(1, "Can't open movie file: " << movieFile);
        return;
    }
    ph::Pointer<TheoraVideoClip> theora(
        TheoraVideoClip::Create(input, !audioFile.empty(), MaxPictureSide()), ph::adopt);
    // The clip holds its own reference to the input, so this one can go.
    input.Reset();
    if (!theora->HasVideo()) {
        if (theora->GetRefusal().empty())
            PH_LOG(0, "Theora stream not found in file: " << movieFile);
        else
            PH_LOG(0, "Theora stream refused in file: " << movieFile << ": " << theora->GetRefusal());
        return;
    }
    clip = theora;
    if (!MakePicture()) {
        PH_LOG(0, "Can't create video texture for movie: " << movieFile);
        clip.Reset();
        return;
    }
    if (!audioFile.empty())
        StartSoundtrack();
    movieTime = 0.0f;
    playing = true;
}

bool MovieElement::MakePicture()
{
    pr::Renderer* renderer = pr::Renderer::Current();
    if (!renderer)
        return false;
    int32_t width = 0, height = 0;
    clip->GetSize(width, height);
    videoTexture.Adopt(renderer->CreateVideoTexture(width, height));
    if (!videoTexture)
        return false;
    ph::Pointer<pr::Animation> animation(
        new pr::Animation(1, videoTexture, 0, 0, 0, float(width), float(height)), ph::adopt);
    SetAnimation(animation);
    return true;
}

void MovieElement::StartSoundtrack()
{
    soundtrack = AudioManager::GetInstance()->addMusic(audioFile, audioFile);
    if (!soundtrack)
        return;
    soundtrack->SetVolume(volume);
    soundtrack->SetRepeat(false);
    soundtrack->Play();
}

void MovieElement::StopMovie()
{
    if (!playing)
        return;
    // The sprite keeps its animation after this; the missing texture is what makes Render draw
    // nothing.
    videoTexture.Reset();
    clip.Reset();
    if (soundtrack) {
        soundtrack->Stop();
        soundtrack.Reset();
    }
    playing = false;
}

bool MovieElement::Update(float dt)
{
    if (!playing)
        return true;
    movieTime += dt;
    if (soundtrack) {
        // setVolume merely stores its value, so the current volume is handed on here each frame.
        soundtrack->Update(0.0f, volume);
        const float position = soundtrack->GetPosition();
        // Corrects forward only. At movieTime 1.00 a position of 1.04 changes nothing, while 1.10
        // moves movieTime to 1.10; a soundtrack that lags never pulls the picture back.
        if (position - movieTime > syncTolerance)
            movieTime = position;
    }
    // An empty frame means nothing new is due, and the texture keeps the picture it has.
    ph::Pointer<VideoFrame> frame = clip->FrameAt(movieTime);
    if (frame && videoTexture)
        videoTexture->UploadVideoFrame(frame->buffer);
    return true;
}

void MovieElement::Render()
{
    if (!GetAnimation() || !videoTexture)
        return;
    SpriteElement::Render();
}

void MovieElement::Stop()
{
    SpriteElement::Stop();
    if (soundtrack)
        soundtrack->Pause();
}

void MovieElement::Go()
{
    // Read before the base call, so the test sees the state Go started from; an element that was
    // not paused does not get a second Play.
    const bool wasPaused = IsPaused();
    SpriteElement::Go();
    if (soundtrack && wasPaused)
        soundtrack->Play();
}

} // namespace wf
