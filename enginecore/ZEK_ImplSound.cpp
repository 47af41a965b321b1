/*
 * Answers the sound interface with fixed results: loading and playing return handle 0, numeric
 * queries return -1, yes-or-no queries return false, and the remaining calls do nothing. Only
 * StartSound and FinishSound touch the object's state.
 */
#include "enginecore/ZEK_Impl.h"

// The optional sound channel. No sound library is ever loaded on this
// platform, so every operation gives its no-library result.

bool ZEK_Impl::StartSound()
{
    // Starting succeeds when sound isn't wanted, so a program that turned it off runs without an
    // error. With sound wanted and soundLibrary null, the error is set and the caller gets false.
    if (!sound || soundLibrary)
        return true;
    SetError("Can't load BASS.DLL");
    return false;
}

void ZEK_Impl::FinishSound()
{
    // Clearing both members brings back the state that StartSound tests, so a later start is
    // decided afresh.
    soundLibrary = nullptr;
    silent = false;
}

ZEK_Sample ZEK_Impl::Sfx_Load(const char*, uint32_t)
{
    return 0;
}

void ZEK_Impl::Sfx_Free(ZEK_Sample)
{
}

ZEK_Channel ZEK_Impl::Sfx_Play(ZEK_Sample)
{
    return 0;
}

ZEK_Channel ZEK_Impl::Sfx_PlayEx(ZEK_Sample, int32_t, int32_t, float, bool)
{
    return 0;
}

ZEK_Music ZEK_Impl::Mod_Load(const char*, uint32_t)
{
    return 0;
}

void ZEK_Impl::Mod_Free(ZEK_Music)
{
}

ZEK_Music ZEK_Impl::Mod_Play(ZEK_Music, bool, int32_t, int32_t, int32_t)
{
    return 0;
}

void ZEK_Impl::Mod_SetAmplify(ZEK_Music, int32_t)
{
}

int32_t ZEK_Impl::Mod_GetAmplify(ZEK_Music)
{
    return -1;
}

int32_t ZEK_Impl::Mod_GetOrders(ZEK_Music)
{
    return -1;
}

void ZEK_Impl::Mod_SetPosition(ZEK_Music, int32_t, int32_t)
{
}

bool ZEK_Impl::Mod_GetPosition(ZEK_Music, int32_t*, int32_t*)
{
    // Neither output is written, so the caller's variables keep their old values and must not be
    // read as a position.
    return false;
}

void ZEK_Impl::Mod_SetInstrumentVolume(ZEK_Music, int32_t, int32_t)
{
}

int32_t ZEK_Impl::Mod_GetInstrumentVolume(ZEK_Music, int32_t)
{
    return -1;
}

void ZEK_Impl::Mod_SetChannelVolume(ZEK_Music, int32_t, int32_t)
{
}

int32_t ZEK_Impl::Mod_GetChannelVolume(ZEK_Music, int32_t)
{
    return -1;
}

ZEK_Stream ZEK_Impl::Strm_Load(const char*, uint32_t)
{
    return 0;
}

void ZEK_Impl::Strm_Free(ZEK_Stream)
{
}

ZEK_Stream ZEK_Impl::Strm_Play(ZEK_Stream, bool, int32_t)
{
    return 0;
}

void ZEK_Impl::Chan_SetPan(ZEK_Channel, int32_t)
{
}
void ZEK_Impl::Chan_SetVolume(ZEK_Channel, int32_t)
{
}
void ZEK_Impl::Chan_SetPitch(ZEK_Channel, float)
{
}
void ZEK_Impl::Chan_Pause(ZEK_Channel)
{
}
void ZEK_Impl::Chan_Resume(ZEK_Channel)
{
}
void ZEK_Impl::Chan_Stop(ZEK_Channel)
{
}
void ZEK_Impl::Chan_PauseAll()
{
}
void ZEK_Impl::Chan_ResumeAll()
{
}
void ZEK_Impl::Chan_StopAll()
{
}

bool ZEK_Impl::Chan_IsPlaying(ZEK_Channel)
{
    // Code that waits for a channel to end goes on at once.
    return false;
}

float ZEK_Impl::Chan_Length(ZEK_Channel)
{
    // A negative length can't be confused with a real one, not even with an empty sound of length
    // 0.
    return -1.0f;
}

float ZEK_Impl::Chan_Position(ZEK_Channel)
{
    return -1.0f;
}

void ZEK_Impl::Chan_Seek(ZEK_Channel, float)
{
}
void ZEK_Impl::Chan_Slide(ZEK_Channel, float, int32_t, int32_t, float)
{
}

bool ZEK_Impl::Chan_IsSliding(ZEK_Channel)
{
    return false;
}
