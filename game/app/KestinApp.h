#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/app/Application.h"

#include <cstdint>
#include <map>

namespace wf {
class Cursor;
} // namespace wf

class ScreenStack;

// The game's application: configuration from app.ini, crash reporting, the
// per-user folder, the volumes, named cursors, the start of the scripts,
// message boxes, the key-input target and the external links.
class KestinApp : public wf::Application {
public:
    KestinApp();
    // Calls ApplicationWillExit (when the scripts started), then opens the play link.
    ~KestinApp() override;

    // The framework's start-up, then fonts, the cursor sound, main.lua and
    // StartApplication. False only when the framework's start-up failed.
    bool Initiate() override;

    // The stack of the game's screens; null after the destructor released it.
    ScreenStack* GetMainScreenStack() const { return mainScreenStack.Get(); }

    // Cursors by name
    // Retains it under its name, replacing a cursor of the same name.
    void AddCursor(wf::Cursor* cursor);
    // Null when none has the name.
    wf::Cursor* GetCursorByName(const ph::string& name) const;
    // Makes it the application's cursor and adds it.
    void SetDefaultCursor(wf::Cursor* cursor);

    // Overrides
    // The system box before the scripts started, the script's MessageBoxScreen after.
    void DisplayMessage(const ph::string& caption, const ph::string& text) override;
    // The visible console, else the top screen (linked on to the
    // application), else the application, takes the keys.
    void UpdateInputTarget() override;
    // Writes "Windowed", then calls the script's FullScreenChanged.
    void OnFullScreenChanged() override;
    // Advances the running GUI effects.
    void AdvanceEffects(float dt) override;

    // Links, opened through the application's URL opener
    // The address after "URL=" on the second line of "play.url".
    void OpenPlayLink();

    // True once StartApplication has returned.
    bool ScriptsStarted() const { return (kestinFlags & ScriptsStartedFlag) != 0; }

    // Fixed values
    static const char* const defaultTitle;
    static const char* const crashApplicationName;

private:
    enum : uint32_t { ScriptsStartedFlag = 1u << 0 };

    uint32_t kestinFlags = 0;
    ph::Pointer<ScreenStack> mainScreenStack;
    std::map<ph::string, ph::Pointer<wf::Cursor>> cursors;
};

// The current application when it is a KestinApp, else null.
KestinApp* GetKestin();
// Calls the global script function name (application); errors are logged.
void CallScriptFunction(const ph::string& name, KestinApp* application);
// The first line of "survey_link.txt" / "demo_link.txt", opened in the browser.
void OpenSurveyURL();
void OpenDemoURL();
