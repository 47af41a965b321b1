/*
 * Swaps the application's cursor on entry and puts the earlier one back on exit. The saved pointer
 * doubles as the sign that a swap is in force: Exit and Reapply do nothing without it.
 */
#include "game/gui/HoverCursor.h"

#include "framework/app/Cursor.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioTrack.h"
#include "game/app/KestinApp.h"

namespace {

// The "cursor_change" track, looked up until found, then shared by every
// hovered element. The audio manager is made first, so it outlives the track.
ph::Pointer<wf::AudioTrack>& CursorChangeTrack()
{
    wf::AudioManager* manager = wf::AudioManager::GetInstance();
    static ph::Pointer<wf::AudioTrack> track;
    if (!track && manager)
        track = manager->GetSound("cursor_change");
    return track;
}

} // namespace

HoverCursor::HoverCursor() = default;

HoverCursor::~HoverCursor() = default;

void HoverCursor::Enter(const ph::string& name)
{
    if (name.empty())
        return;
    KestinApp* app = GetKestin();
    wf::Cursor* cursor = app ? app->GetCursorByName(name) : nullptr;
    if (!cursor)
        return;
    // Saved even when the named cursor is already showing, so a later change of name still finds a
    // hover to reapply.
    saved = app->GetCursor();
    if (cursor != app->GetCursor()) {
        if (ph::Pointer<wf::AudioTrack> track = CursorChangeTrack()) {
            track->Stop();
            track->Play();
        }
    }
    app->SetCursor(cursor);
}

void HoverCursor::Exit()
{
    if (!saved)
        return;
    ph::Pointer<wf::Cursor> restore = saved;
    saved.Reset();
    if (wf::Application* app = wf::Application::GetCurrent())
        app->SetCursor(restore.Get());
}

void HoverCursor::Reapply(const std::function<void()>& enter)
{
    if (!saved)
        return;
    ph::Pointer<wf::Cursor> before = saved;
    enter();
    // Entering again saved the cursor of the old name. If an arrow gave way to a hand and the new
    // name shows a cross, saved holds the hand here and must go back to the arrow.
    saved = before;
}
