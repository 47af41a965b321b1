#include "game/app/KestinApp.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "enginecore/ZEK.h"
#include "framework/app/Cursor.h"
#include "framework/audio/AudioManager.h"
#include "framework/console/Console.h"
#include "framework/gui/TextField.h"
#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptVM.h"
#include "game/app/CrashReporting.h"
#include "game/app/KestinAppLinks.h"
#include "game/effects/CGUIEffectsManager.h"
#include "game/gui/SimpleLabel.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "game/script/KestinAppScriptGlobals.h"
#include "render/Font.h"
#include "render/ResourceCache.h"

const char* const KestinApp::defaultTitle = "Kestin Marovelles: The Tessarine";
const char* const KestinApp::crashApplicationName = "Kestin marovelles - Tessarine";

namespace {

const int32_t layoutWidth = 1024;
const int32_t layoutHeight = 768;
const int32_t iconResourceId = 100;
const char* const preloadedFonts[] = {
    "data/fonts/task_list_16.fnt",
    "data/fonts/Georgia_30_yellow.fnt",
    "data/fonts/Georgia_14_01.fnt",
};
const float fontTracking = -2.0f;

} // namespace

KestinApp::KestinApp()
{
    const char* appPath = core->System_GetText(Text_AppPath);
    SetupCrashReporting(appPath ? appPath : "", ph::string(crashApplicationName) + titleSuffix);

    core->System_SetText(Text_IniFile, "app.ini");
    const ph::string configuredTitle = core->Cfg_ReadText("SYSTEM", "Title", defaultTitle);
    if (configuredTitle != title) {
        title = configuredTitle;
        UpdateWindowTitle();
    }

    SetScriptGlobal("_START_WITH_LOGO", true);

    const int32_t width = core->Cfg_ReadInt("SYSTEM", "Screen_width", layoutWidth);
    const int32_t height = core->Cfg_ReadInt("SYSTEM", "Screen_height", layoutHeight);
    SetRequestedSize(width, height);
    if (requestedWidth != layoutWidth || requestedHeight != layoutHeight) {
        SetScale(static_cast<float>(requestedWidth) / layoutWidth, static_cast<float>(requestedHeight) / layoutHeight);
    }

    kestinFlags &= ~ScriptsStartedFlag;
    mainScreenStack = ph::AdoptPointer(new ScreenStack(this));

    wf::AudioManager* audio = wf::AudioManager::GetInstance();
    audio->SetMusicVolume(0.5f);
    audio->SetSoundVolume(0.75f);
    audio->SetVoiceVolume(0.7f);

    iconResource = iconResourceId;
    SetSaveFolder("Brellmak", title);
}

KestinApp::~KestinApp()
{
    {
        ph::AutoreleasePool pool;
        // Every screen leaves and goes before the application does.
        mainScreenStack.Reset();
        if (ScriptsStarted())
            CallScriptFunction("ApplicationWillExit", this);
        // Effects hold elements and script-made effects: gone before the
        // script state closes.
        CGUIEffectsManager::Shutdown();
    }
    OpenPlayLink();
    cursors.clear();
}

void KestinApp::AdvanceEffects(float dt)
{
    CGUIEffectsManager::Instance()->Update(dt);
}

bool KestinApp::Initiate()
{
    if (!wf::Application::Initiate())
        return false;
    ph::AutoreleasePool pool;

    core->System_SetFlag(Flag_ClampTextures, true);
    // From here on the game draws its own cursor.
    if (GetCursorDisplayMode() != wf::CursorDrawn)
        SetCursorDisplayMode(wf::CursorDrawn);

    if (ResourceCache* cache = ResourceCache::Current()) {
        for (const char* name : preloadedFonts)
            if (pr::Font* font = cache->GetFont(name))
                font->tracking = fontTracking;
    }
    wf::AudioManager::GetInstance()->addSound("cursor_change", "data/sound/ui/cursor_change.ogg");

    PH_LOG(2, "Loading main.lua.");
    if (wf::ScriptVM::GetInstance().DoFile("data/scripts/main.lua")) {
        PH_LOG(2, "Starting kestin app.");
        CallScriptFunction("StartApplication", this);
        kestinFlags |= ScriptsStartedFlag;
        PH_LOG(2, "Kestin app started.");
    }
    return true;
}

void KestinApp::AddCursor(wf::Cursor* cursor)
{
    if (cursor)
        cursors[cursor->GetName()] = ph::Pointer<wf::Cursor>(cursor);
}

wf::Cursor* KestinApp::GetCursorByName(const ph::string& name) const
{
    auto found = cursors.find(name);
    return found == cursors.end() ? nullptr : found->second.Get();
}

void KestinApp::SetDefaultCursor(wf::Cursor* cursor)
{
    SetCursor(cursor);
    AddCursor(cursor);
}

void KestinApp::DisplayMessage(const ph::string& caption, const ph::string& text)
{
    if (!ScriptsStarted()) {
        wf::ShowSystemMessage(caption, text);
        return;
    }
    // Held for the push; adopted (a script-derived screen keeps its Lua part
    // while the stack holds it) only once the stack took it, so a refused
    // push leaves the screen with the script. A result that is no screen is
    // a cast failure; nil shows nothing.
    ph::Pointer<Screen> shown = wf::script::CallGlobalFor<ph::Pointer<Screen>>("MessageBoxScreen");
    if (!shown || !mainScreenStack)
        return;
    if (!mainScreenStack->Push(shown))
        return;
    wf::AdoptScriptObject(shown.Get());
    if (auto* title = dynamic_cast<SimpleLabel*>(shown->GetChildByName("lblTitle", true)))
        title->SetText(caption);
    if (auto* body = dynamic_cast<wf::TextField*>(shown->GetChildByName("lblText", true)))
        body->SetText(text);
}

void KestinApp::UpdateInputTarget()
{
    Screen* top = mainScreenStack ? mainScreenStack->Top() : nullptr;
    wf::Console* console = wf::Console::ExistingMainConsole();
    if (!top || (console && console->IsVisible())) {
        wf::Application::UpdateInputTarget();
        return;
    }
    top->SetNextResponder(this);
    SetKeyResponder(top);
}

void KestinApp::OnFullScreenChanged()
{
    wf::Application::OnFullScreenChanged();
    if (ScriptsStarted())
        CallScriptFunction("FullScreenChanged", this);
}

void KestinApp::OpenPlayLink()
{
    ph::string address;
    if (ReadPlayAddress("play.url", &address))
        OpenURL(address);
}

KestinApp* GetKestin()
{
    return dynamic_cast<KestinApp*>(wf::Application::GetCurrent());
}

void CallScriptFunction(const ph::string& name, KestinApp* application)
{
    // Pushed as the registered base; the binding finds the most derived class.
    wf::script::CallGlobal(name, static_cast<wf::Application*>(application));
}

void OpenSurveyURL()
{
    ph::string address;
    if (KestinApp* app = GetKestin(); app && ReadLinkLine("survey_link.txt", 0, &address) && !address.empty())
        app->OpenURL(address);
}

void OpenDemoURL()
{
    ph::string address;
    if (KestinApp* app = GetKestin(); app && ReadLinkLine("demo_link.txt", 0, &address) && !address.empty())
        app->OpenURL(address);
}
