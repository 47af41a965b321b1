/*
 * Connects the application to the desktop: it creates the window, starts input and graphics in the
 * engine core, and offers the services for addresses, files and other programs. Initiate needs an
 * existing core and fills in its window settings before graphics start; afterwards the size the
 * core really reached replaces the requested one and the difference becomes a scale.
 * CreateRenderer then wraps the core's graphics device. Window messages arrive in a static
 * procedure, which finds the application through a file-wide pointer set by the constructor and
 * cleared by the destructor.
 */
#include "framework/app/ApplicationWin32.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <ctime>

#include "base/Log.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/Power.h"
#include "platform/desktop/UserFolders.h"
#include "platform/files/FileNames.h"
#include "platform/input/MessageQueue.h"
#include "platform/window/Window.h"
#include "render/DX8Renderer.h"

namespace wf {

namespace {

ApplicationBase* platformApplication = nullptr;

// Window styles the engine core keeps for its windows.
const uint32_t kWindowedStyle = 0x90CA0000;
const uint32_t kFullScreenStyle = 0x90000000;
const uint32_t kChildStyle = 0x50000000;

// Position of the last queued move; repeats of it are dropped.
int32_t lastMoveX = 0;
int32_t lastMoveY = 0;

bool PlatformExitAllowed()
{
    // Without an application there is nobody to refuse, so the close is allowed.
    return !platformApplication || platformApplication->IsExitAllowed();
}

} // namespace

ApplicationBase* ApplicationBase::GetPlatformApplication()
{
    return platformApplication;
}

ApplicationWin32::ApplicationWin32()
    : executableFolder(platform::ExecutableFolder())
{
    platformApplication = this;
}

ApplicationWin32::~ApplicationWin32()
{
    // Cleared only by the application that is registered, so destroying an older one does not
    // unregister a newer one.
    if (platformApplication == this)
        platformApplication = nullptr;
}

bool ApplicationWin32::Initiate()
{
    ZEK_Impl* core = ZEK_Impl::Instance();
    if (!core)
        return false;
    PH_LOG(2, "Application: " << title << " " << titleSuffix);
    PH_LOG(2, "System starting");
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char line[128];
    std::snprintf(line, sizeof line, "Date: %02d.%02d.%d, %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
        local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    PH_LOG(2, line);
    utsname system {};
    if (uname(&system) == 0)
        PH_LOG(2, "OS: " << system.sysname << " " << system.release);
    struct sysinfo memory { };
    if (sysinfo(&memory) == 0) {
        // The kernel counts memory in units of mem_unit bytes, and 0 is taken as 1. The wide type
        // makes the product 64-bit: 2097152 units of 4096 bytes give 8388608K.
        const unsigned long long unit = memory.mem_unit ? memory.mem_unit : 1;
        PH_LOG(
            2, "Memory: " << memory.totalram * unit / 1024 << "K total, " << memory.freeram * unit / 1024 << "K free");
    }

    // Frame metrics are 0 here: SDL sizes are client sizes.
    const int32_t width = core->screenWidth;
    const int32_t height = core->screenHeight;
    // Starts as the window's own size; if the desktop size is not filled in, the window lands at
    // 0, 0. On a 1920 x 1080 desktop an 800 x 600 window gets left 560 and top 240.
    int32_t screenWidth = width, screenHeight = height;
    platform::GetDesktopSize(screenWidth, screenHeight);
    core->windowedRect.left = (screenWidth - width) / 2;
    core->windowedRect.top = (screenHeight - height) / 2;
    core->windowedRect.right = core->windowedRect.left + width;
    core->windowedRect.bottom = core->windowedRect.top + height;
    core->windowedStyle = kWindowedStyle;
    core->fullscreenRect = ZEK_WindowRect { 0, 0, width, height };
    core->fullscreenStyle = kFullScreenStyle;
    // Inside a parent window the position is relative to the parent, so the centred rectangle is
    // replaced by one at the origin, and windowed mode is compulsory.
    if (core->parentWindow) {
        core->windowedRect = ZEK_WindowRect { 0, 0, width, height };
        core->windowedStyle = kChildStyle;
        core->windowed = true;
    }

    window = platform::Window::Create(title + " " + titleSuffix, width, height, &ApplicationWin32::WindowProcedure);
    if (!window) {
        PH_LOG(2, "Can't create window");
        return false;
    }
    if (core->windowed)
        window->SetPosition(core->windowedRect.left, core->windowedRect.top);
    // Painted before it is shown, so the window comes up black while graphics are still starting.
    PaintWindowBlack(window);
    window->Show();
    // The core gets the window before input and graphics start.
    core->window = window;

    core->Rng_SetSeed(0);
    core->powerLibrary = true;
    core->powerStatusFunction = &platform::GetPowerStatus;
    core->PollPowerStatus();

    core->StartInput();
    if (!core->StartGraphics()) {
        // The core is shut down before the pointer is cleared; after that UpdateWindowTitle no
        // longer touches the window.
        core->System_Finish();
        window = nullptr;
        return false;
    }
    // Graphics may have started in another size than the one asked for, so the size is read back
    // from the core.
    AdoptScreenSize(core->System_GetNumber(Number_ScreenWidth), core->System_GetNumber(Number_ScreenHeight));
    PaintWindowBlack(window);
    core->ResetClock();
    lastMoveX = lastMoveY = 0;
    return true;
}

void ApplicationWin32::AdoptScreenSize(int32_t width, int32_t height)
{
    if (width == requestedWidth && height == requestedHeight)
        return;
    PH_LOG(2, "requested resolution not supported. Was " << requestedWidth << " " << requestedHeight);
    PH_LOG(2, "current resolution is " << width << " " << height);
    // The new ratio multiplies the scale already set: a layout of 800 x 600 shown at 1024 x 768
    // gets 1.28 both ways on top of it. Sizes of 0 or less are skipped, as they would divide by
    // zero.
    if (requestedWidth > 0 && requestedHeight > 0)
        SetScale(scaleX * (static_cast<float>(width) / static_cast<float>(requestedWidth)),
            scaleY * (static_cast<float>(height) / static_cast<float>(requestedHeight)));
    // Set explicitly because SetScale clears the flag when both products come to exactly 1.
    flags |= ScaledFlag;
    requestedWidth = width;
    requestedHeight = height;
}

bool ApplicationWin32::CreateRenderer()
{
    ZEK_Impl* core = ZEK_Impl::Instance();
    if (!core)
        return false;
    // The renderer member owns one reference, which has to be given back before the pointer is
    // overwritten.
    if (renderer)
        renderer->Release();
    renderer = new pr::DX8Renderer(ZEK_GraphicsDevice(*core));
    return true;
}

// Desktop services

void ApplicationWin32::OpenURL(const ph::string& address)
{
    if (!platform::OpenAddress(address))
        PH_LOG(1, "Address not opened: " << address);
}

void ApplicationWin32::setAsScreensaver(bool on)
{
    platform::SetScreenSaver(on);
}

void ApplicationWin32::setWallpaper(const ph::string& file)
{
    platform::SetWallpaper(executableFolder, file);
}

void ApplicationWin32::runProcess(const ph::string& program, const ph::string& arguments)
{
    ZEK_Impl* core = ZEK_Impl::Instance();
    // A missing core counts as windowed, so no mode switch is tried in either direction.
    const bool wasWindowed = !core || core->System_GetFlag(Flag_Windowed);
    // Full screen is left before the window is minimized, and entered again only after the window
    // is restored.
    if (core && !wasWindowed)
        core->System_SetFlag(Flag_Windowed, true);
    platform::Window* shown = core ? core->window : nullptr;
    if (shown)
        shown->Minimize();
    // Frames stop while it runs, but the window keeps answering the desktop.
    platform::RunProgram(executableFolder, program, arguments, [] {
        // Runs while the other program does. A quit message ends the loop without being
        // dispatched.
        platform::MessageQueue& queue = platform::MessageQueue::Current();
        platform::Message message;
        while (queue.Peek(message) && message.message != platform::WM_QUIT)
            queue.Dispatch(message);
    });
    if (shown)
        platform::RestoreWindow(shown);
    if (core && !wasWindowed)
        core->System_SetFlag(Flag_Windowed, false);
}

bool ApplicationWin32::saveToDesktop(const ph::string& file, bool failIfExists)
{
    return platform::CopyFileBelow(executableFolder, file, platform::DesktopFolder(), failIfExists);
}

bool ApplicationWin32::saveToDocuments(const ph::string& file, bool failIfExists)
{
    return platform::CopyFileBelow(executableFolder, file, platform::DocumentsFolder(), failIfExists);
}

ph::string ApplicationWin32::getSavePathToDocuments(const ph::string& file)
{
    const std::string folder = platform::DocumentsFolder();
    // Only the last part of the name is used, so "data/picture.jpg" gives the documents folder
    // followed by "/picture.jpg".
    const std::string name = platform::LastNamePart(file);
    if (folder.empty() || name.empty())
        return ph::string();
    return folder + "/" + name;
}

void ApplicationWin32::UpdateWindowTitle()
{
    // Sets the title on the window itself instead of going through the core as the base class
    // does. Before the window exists this does nothing.
    if (window)
        window->SetTitle(title + " " + titleSuffix);
}

void ApplicationWin32::SetSaveFolder(const ph::string& maker, const ph::string& product)
{
    // The title stands in for an empty product name, so the folder still gets a name of its own.
    const ph::string name = product.empty() ? title : product;
    const std::string folder = platform::CreateUserFolder(maker, name);
    if (!folder.empty()) {
        saveFolder = folder;
        return;
    }
    PH_LOG(1, "Save folder for \"" << name << "\" cannot be made; saving in " << executableFolder);
    saveFolder = executableFolder;
}

// Window procedure

intptr_t ApplicationWin32::WindowProcedure(
    platform::Window* target, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    ZEK_Impl* core = ZEK_Impl::Instance();
    // Messages can arrive while no core exists, for instance during teardown; they get the default
    // handling.
    if (!core)
        return platform::DefaultWindowProcedure(target, message, wParam, lParam);
    // Alt+F4 closes through the close command, which asks the application;
    // Alt+Tab belongs to the desktop.
    WindowMessageRules rules;
    // The rules are rebuilt for each message, but the move position lives in file-wide variables,
    // so a repeated move is recognised across calls. Initiate sets that position back to 0, 0.
    rules.exitAllowed = &PlatformExitAllowed;
    rules.queueAltTab = false;
    rules.lastMoveX = &lastMoveX;
    rules.lastMoveY = &lastMoveY;
    return core->TranslateWindowMessage(target, message, wParam, lParam, rules);
}

} // namespace wf
