/*
 * Brings the engine up and down around the application object and links the engine's callbacks to
 * it. Initiate hands paths, settings and callbacks to the engine before starting the system, then
 * creates the renderer, resource cache, audio, render context and console; Run enters the run
 * loop, and Teardown releases everything in a fixed order. The current application, render context
 * and resource cache are shared through file-level pointers that can be null, so their users test
 * them. The cursor methods keep the display mode, the auto-hide flag and the engine's cursor in
 * step.
 */
#include "framework/app/Application.h"

#include "base/AutoreleasePool.h"
#include "base/Bits.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Cursor.h"
#include "framework/app/StringTableRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/console/Console.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/files/FileNames.h"
#include "platform/input/Messages.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "render/RenderContext.h"
#include "render/ResourceCache.h"

namespace wf {

namespace {

Application* currentApplication = nullptr;
pr::RenderContext* renderContext = nullptr;
ResourceCache* resourceCache = nullptr;

} // namespace

Application* Application::GetCurrent()
{
    return currentApplication;
}

pr::RenderContext* Application::GetRenderContext()
{
    return renderContext;
}

// The application constructed last becomes the current one, which the engine callbacks are
// forwarded to.
Application::Application()
{
    runLoop = ph::AdoptPointer(new RunLoop);
    runLoop->SetDelegate(this);
    currentApplication = this;
}

Application::~Application()
{
    Teardown();
}

// Order matters here: tree objects and scripts go first, then the render context and cached
// resources, then audio, and the engine core after them.
void Application::Teardown()
{
    {
        // The pool ends with this block, so objects autoreleased during the clean-up are let go
        // before the render context and the resource cache are deleted.
        ph::AutoreleasePool pool;
        ClearChildren();
        // The console outlives the application: what scripts put in it goes
        // while their state is still open.
        if (Console* console = Console::ExistingMainConsole())
            console->ClearChildren();
        cursor = nullptr;
        hovered = nullptr;
        dragTarget = nullptr;
        if (lua_State* state = ScriptVM::GetInstance().GetState()) {
            (void)state;
            ScriptVM::GetInstance().Close();
        }
    }
    delete renderContext;
    renderContext = nullptr;
    if (resourceCache) {
        resourceCache->Clear();
        delete resourceCache;
        resourceCache = nullptr;
    }
    if (AudioManager* audio = AudioManager::GetInstance()) {
        audio->RemoveAll();
        audio->Shutdown();
    }
    if (core) {
        window = nullptr;
        core.Release();
    }
    dragMove = nullptr;
    dragEnd = nullptr;
    // The delegate is a pointer to this object, so it is cleared in case the run loop is still
    // held elsewhere.
    if (runLoop)
        runLoop->SetDelegate(nullptr);
    runLoop = nullptr;
    // An application constructed after this one stays current.
    if (currentApplication == this)
        currentApplication = nullptr;
}

bool Application::Initiate()
{
    ph::AutoreleasePool pool;
    ZEK_Impl* engine = ZEK_Impl::Instance();
    const char* appPath = engine->System_GetText(Text_AppPath);
    ph::string dataRoot = appPath ? appPath : "";
    for (char& c : dataRoot)
        if (c == '\\')
            c = '/';
    ph::FileSystem::Instance()->base = dataRoot;
    if (saveFolder.empty())
        saveFolder = appPath ? appPath : "";
    // File names are appended directly, so saveFolder must end with a separator: "save/" gives
    // "save/Log.log", while "save" would give "saveLog.log".
    ph::SetLogFileName(saveFolder + "Log.log");
    // Saves a killed run never finished leave their unfinished files behind.
    platform::RemoveUnfinishedFiles(saveFolder, 2);

    int32_t width = desktopWidth, height = desktopHeight;
    // The desktop is measured only when no width was set before; if that fails, the stored size
    // stays as it was.
    if (desktopWidth <= 0 && platform::StartVideo() && platform::GetDesktopSize(width, height)) {
        desktopWidth = width;
        desktopHeight = height;
    }
    const ph::string iniPath = saveFolder + iniFileName;
    // The first run copies the shipped settings; later runs keep the player's.
    platform::CopyRegularFile(iniFileName, iniPath, true);
    engine->System_SetText(Text_IniFile, iniPath.c_str());
    if (iconResource != 0) {
        // Static, so that the characters handed to the engine outlive this call. A resource number
        // of 101 becomes "#101".
        static ph::string iconName;
        iconName = "#" + std::to_string(iconResource);
        engine->System_SetText(Text_Icon, iconName.c_str());
    }
    engine->System_SetNumber(Number_ScreenWidth, requestedWidth);
    engine->System_SetNumber(Number_ScreenHeight, requestedHeight);
    // Read only after the ini path has been handed to the engine above; a missing entry counts as
    // 0, which means full screen.
    engine->System_SetFlag(Flag_Windowed, engine->Cfg_ReadInt("SYSTEM", "Windowed", 0) != 0);
    engine->System_SetFlag(Flag_Reserved7, false);
    engine->System_SetFlag(Flag_Sound, false);
    // The callbacks are static functions that find their object through currentApplication, so
    // they are registered without an instance.
    engine->System_SetCallback(Callback_Render, &Application::OnEngineRender);
    engine->System_SetCallback(Callback_FocusLost, &Application::OnEngineFocusLost);
    engine->System_SetCallback(Callback_FocusGained, &Application::OnEngineFocusGained);
    engine->System_SetCallback(Callback_Exit, &Application::OnEngineExit);
    engine->System_SetCallback(Callback_AfterToggle, &Application::OnEngineFullScreenChanged);
    engine->System_SetCallback(Callback_BeforeToggle, &Application::OnEngineFullScreenQuery);
    engine->System_SetNumber(Number_FrameLimit, -1);

    if (!ApplicationWin32::Initiate()) {
        PH_LOG(2, "system initialization failed.");
        return false;
    }
    if (!CreateRenderer()) {
        PH_LOG(2, "renderer creation failed.");
        return false;
    }
    PH_LOG(2, "system initialization successful.");
    if (!resourceCache)
        resourceCache = new ResourceCache;
    // Missing sound is not fatal: the player gets a warning and the start goes on, unlike a
    // failure of the system or the renderer.
    if (AudioManager::GetInstance()->Init()) {
        PH_LOG(2, "Audio device initialization successful.");
    } else {
        PH_LOG(0, "Audio device initialization failed.");
        ShowSystemMessage(StringTableRegistry::Instance().GetLocalizedString("WARNING"),
            StringTableRegistry::Instance().GetLocalizedString("NO_SOUND_CARD"));
    }
    engine->System_SetFlag(Flag_HideCursor, cursorDisplayMode == CursorDrawn);
    engine->Rng_SetSeed(0);
    // A render context from an earlier call is replaced, whereas an existing resource cache is
    // kept.
    delete renderContext;
    renderContext = new pr::RenderContext;
    renderContext->SetRenderScale(scaleX, scaleY);
    runLoop->SetRenderScale(ph::Vec2(scaleX, scaleY));
    CheckForcedFullScreen();
    AttachConsole();
    // Chooses the first receiver of keys, so it follows the attaching of the console.
    UpdateInputTarget();
    PH_LOG(2, "Engine initialization complete.");
    return true;
}

void Application::AttachConsole()
{
    Console* console = Console::GetMainConsole();
    Add(console);
    console->SetNextResponder(this);
}

void Application::Run()
{
    if (!core)
        return;
    // Seeding again makes the run start from the same random sequence however many numbers were
    // drawn since Initiate.
    core->Rng_SetSeed(0);
    runLoop->Run();
}

void Application::PerformExit()
{
    // Only a request: nothing is released here, that is left to Teardown.
    if (runLoop)
        runLoop->RequestStop();
}

void Application::DropTextureCache()
{
    if (resourceCache)
        resourceCache->ClearTextures();
}

void Application::Minimize()
{
    if (ZEK_Impl* engine = ZEK_Impl::Instance())
        if (engine->window)
            engine->window->Minimize();
}

void Application::EmptyHook()
{
}

// The key receiver is stored, not looked up for each key, so this has to run again whenever the
// console is shown or hidden.
void Application::UpdateInputTarget()
{
    Console* console = Console::GetMainConsole();
    if (console->IsVisible()) {
        keyResponder = console;
        console->SetNextResponder(this);
    } else {
        keyResponder = this;
    }
}

void Application::DisplayMessage(const ph::string& caption, const ph::string& text)
{
    ShowSystemMessage(caption, text);
}

bool Application::KeyDown(InputEvent*)
{
    return true;
}

// Focus

bool Application::OnFocusLost()
{
    stateFlags &= ~FocusedFlag;
    // Repainted at once: a posted paint could outlive the window.
    if (ZEK_Impl* engine = ZEK_Impl::Instance())
        if (engine->window)
            engine->window->Send(platform::WM_PAINT);
    AudioManager::GetInstance()->PauseAll();
    return false;
}

bool Application::OnFocusGained()
{
    // The desktop size may have changed while another program had the focus; when the query fails
    // the old size is kept.
    int32_t width = desktopWidth, height = desktopHeight;
    if (platform::GetDesktopSize(width, height)) {
        desktopWidth = width;
        desktopHeight = height;
    }
    stateFlags |= FocusedFlag;
    CheckForcedFullScreen();
    AudioManager::GetInstance()->ResumeAll();
    return false;
}

// Cursor

void Application::ApplyCursorMode(int32_t mode)
{
    // Modes outside the enumerated range are ignored here, although SetCursorDisplayMode has
    // stored the value by then.
    if (!core || mode < CursorNone || mode > CursorBesideArrow)
        return;
    // The arrow is the fallback: own-icon mode uses it too when there is no cursor object or that
    // object has no system cursor.
    platform::Cursor* handle = platform::Cursor::Arrow();
    if (mode == CursorNone)
        handle = nullptr;
    else if (mode == CursorOwnIcon && cursor && cursor->GetSystemCursor())
        handle = cursor->GetSystemCursor();
    core->Mouse_SetCursor(handle);
    core->System_SetFlag(Flag_HideCursor, mode == CursorNone || mode == CursorDrawn);
}

void Application::RefreshCursor()
{
    // Windows normally sends this message when the mouse moves; sending it here updates the cursor
    // while the mouse is at rest.
    if (ZEK_Impl* engine = ZEK_Impl::Instance())
        if (engine->window)
            engine->window->Send(platform::WM_SETCURSOR, 0, platform::MakeLParam(platform::HTCLIENT, 0));
}

void Application::SetCursor(Cursor* value)
{
    if (value == cursor.Get())
        return;
    cursor = ph::Pointer<Cursor>(value);
    if (core) {
        platform::Cursor* handle = platform::Cursor::Arrow();
        if (cursor && cursor->GetSystemCursor() && cursorDisplayMode == CursorOwnIcon)
            handle = cursor->GetSystemCursor();
        // While the cursor is hidden a new one is only stored, otherwise setting it would make the
        // pointer reappear.
        if (cursorDisplayMode != CursorNone)
            core->Mouse_SetCursor(handle);
    }
    RefreshCursor();
}

void Application::SetCursorDisplayMode(int32_t mode)
{
    // An explicit choice ends an auto-hide: nothing would restore it later.
    stateFlags &= ~AutoHiddenFlag;
    if (mode == cursorDisplayMode)
        return;
    cursorDisplayMode = mode;
    ApplyCursorMode(mode);
    RefreshCursor();
}

void Application::SetCursorVisible(bool visible)
{
    ph::SetBits(stateFlags, CursorVisibleFlag, visible);
}

void Application::autohideCursor()
{
    // Returning here also protects savedDisplayMode: a second auto-hide would otherwise save
    // CursorNone and the restore would bring nothing back.
    if (cursorDisplayMode == CursorNone)
        return;
    stateFlags |= AutoHiddenFlag;
    savedDisplayMode = cursorDisplayMode;
    cursorDisplayMode = CursorNone;
    // Applied directly, because SetCursorDisplayMode would clear the auto-hide flag that was just
    // set.
    ApplyCursorMode(CursorNone);
    RefreshCursor();
    PH_LOG(2, "Autohiding cursor");
}

void Application::RestoreAutoHiddenCursor()
{
    // Without the flag the present mode was chosen explicitly, and the saved one must not replace
    // it.
    if (!(stateFlags & AutoHiddenFlag))
        return;
    PH_LOG(2, "restoring cursor");
    SetCursorDisplayMode(savedDisplayMode);
    stateFlags &= ~AutoHiddenFlag;
}

// Engine-core callbacks

bool Application::OnEngineRender()
{
    // The engine may call while no application is current, for instance after Teardown, and then
    // nothing is drawn.
    if (currentApplication)
        currentApplication->RenderFrame();
    return false;
}

bool Application::OnEngineFocusLost()
{
    return currentApplication ? currentApplication->OnFocusLost() : false;
}

bool Application::OnEngineFocusGained()
{
    return currentApplication ? currentApplication->OnFocusGained() : false;
}

bool Application::OnEngineExit()
{
    return currentApplication ? currentApplication->IsExitAllowed() : false;
}

bool Application::OnEngineFullScreenQuery()
{
    return currentApplication ? currentApplication->CanToggleFullScreen() : false;
}

bool Application::OnEngineFullScreenChanged()
{
    if (currentApplication)
        currentApplication->OnFullScreenChanged();
    return false;
}

// Messages

void ShowSystemMessage(const ph::string& caption, const ph::string& text)
{
    PH_LOG(2, "Displaying system message " << caption << " : " << text);
    ZEK_Impl* engine = ZEK_Impl::Instance();
    // Without an engine the box is shown with no owner window, so messages can also appear before
    // a window exists.
    platform::ShowMessageBox(engine ? engine->window : nullptr, caption, text, platform::MessageBoxKind::Warning);
}

ph::Vec2 GetMousePosition()
{
    return currentApplication ? currentApplication->GetMousePosition() : ph::Vec2();
}

} // namespace wf
