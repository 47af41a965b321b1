#include "enginecore/ZEK_Impl.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "enginecore/FrameEnvironment.h"
#include "platform/desktop/Power.h"
#include "platform/files/FileNames.h"
#include "platform/input/MessageQueue.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"

namespace {

// The one instance and its reference count (plain: one thread).
ZEK_Impl* instance = nullptr;
int32_t instanceCount = 0;

// Both limits count bytes, without a terminator; longer titles and error texts are cut, not
// refused.
const size_t kMaxTitle = 255;
const size_t kMaxError = 255;

// Window styles of the core's windows (numbers the framework also uses).
const uint32_t kWindowedStyle = 0x90CA0000;
const uint32_t kFullScreenStyle = 0x90000000;
const uint32_t kChildStyle = 0x50000000;

} // namespace

// Each call must be paired with one System_Release, since every call adds a reference even when
// the instance already exists.
ZEK_Impl* ZEK_Impl::AcquireInstance()
{
    if (!instance)
        instance = new ZEK_Impl;
    ++instanceCount;
    return instance;
}

ZEK_Impl* ZEK_Impl::Instance()
{
    return instance;
}

int32_t ZEK_Impl::InstanceCount()
{
    return instanceCount;
}

ZEK_Impl::ZEK_Impl()
{
    cursor = platform::Cursor::Arrow();
    appPath = platform::ExecutableFolder();
}

ZEK_Impl::~ZEK_Impl()
{
    delete delaySmoothing;
}

// The private destructor leaves this as the way to destroy the instance. After the last release
// every pointer obtained from AcquireInstance or Instance dangles.
void ZEK_Impl::System_Release()
{
    if (--instanceCount > 0)
        return;
    instanceCount = 0;
    if (window)
        System_Finish();
    Res_DropAllPacks();
    // Without a window nothing above freed these.
    ClearInputQueue();
    CloseFileSearch();
    // Cleared before the delete, so the next AcquireInstance builds a fresh core with default
    // settings.
    instance = nullptr;
    delete this;
}

void ZEK_Impl::SetFrameEnvironment(FrameEnvironment* value)
{
    environment = value;
}

FrameEnvironment& ZEK_Impl::Environment()
{
    return environment ? *environment : FrameEnvironment::Platform();
}

// Errors and the core log

void ZEK_Impl::SetError(const char* message)
{
    // The log gets the full message, while the stored text is cut to 255 bytes. Passing the
    // message through "%s" keeps percent signs in it from being read as format directives.
    System_WriteLog("%s", message ? message : "");
    errorText = message ? message : "";
    if (errorText.size() > kMaxError)
        errorText.resize(kMaxError);
}

const char* ZEK_Impl::System_LastError()
{
    return errorText.c_str();
}

// Opens, appends and closes the file for every line, so finished lines are already handed to the
// system if the program dies later. Without a log path, or when the file can't be opened, the line
// is silently dropped.
void ZEK_Impl::System_WriteLog(const char* format, ...)
{
    if (logFile.empty() || !format)
        return;
    FILE* file = platform::OpenFile(logFile, "a");
    if (!file)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

bool ZEK_Impl::System_ShellOpen(const char*)
{
    // Opening documents belongs to the framework's desktop services here.
    return false;
}

// States

void ZEK_Impl::SetFlagWindowed(bool value)
{
    // Mode switches wait until no scene is open and never touch a child window.
    if (vertexArray || parentWindow)
        return;
    if (!device) {
        windowed = value;
        return;
    }
    if (value == windowed)
        return;
    if (windowedParameters.backBufferFormat == 0 || fullscreenParameters.backBufferFormat == 0)
        return;
    if (windowed && window) {
        // The window goes back where the player left it.
        int32_t x = 0, y = 0, width = 0, height = 0;
        window->GetPosition(x, y);
        window->GetClientSize(width, height);
        if (width > 0 && height > 0)
            windowedRect = ZEK_WindowRect { x, y, x + width, y + height };
    }
    windowed = value;
    presentParameters = windowed ? &windowedParameters : &fullscreenParameters;
    colorDepth = FormatRank(presentParameters->backBufferFormat) >= 4 ? 32 : 16;
    RestoreDevice();
    AdjustWindow();
}

// A value of -1 asks for vertical sync, 0 for no delay, and a positive value for a frame rate.
// Ignored while a scene is open, because it may reset the device.
void ZEK_Impl::SetFrameLimit(int32_t value)
{
    if (vertexArray)
        return;
    bool vsync = value == -1;
    // The device is reset only when vertical sync goes on or off: changing from 60 to 30 just
    // alters the delay, while 60 to -1 needs new present parameters.
    if (device && vsync != (frameLimit == -1)) {
        windowedParameters.swapEffect = vsync ? 4 : 3;
        fullscreenParameters.swapEffect = vsync ? 4 : 2;
        fullscreenParameters.presentationInterval = vsync ? 1u : 0x80000000u;
        RestoreDevice();
    }
    frameLimit = value;
    // Whole milliseconds, rounded down: 60 gives 1000 / 60 = 16 ms, and anything above 1000 gives
    // 0, which means no delay.
    fixedDelay = value >= 1 ? static_cast<uint32_t>(1000.0 / value) : 0;
}

void ZEK_Impl::System_SetFlag(uint32_t state, bool value)
{
    switch (state) {
    case Flag_Windowed:
        SetFlagWindowed(value);
        break;
    // Fixed once a device exists; later changes are ignored.
    case Flag_DepthBuffer:
        if (!device)
            depthBuffer = value;
        break;
    case Flag_TextureFilter:
        textureFilter = value;
        if (device)
            ApplyTextureFilter();
        break;
    case Flag_Sound:
        if (sound == value)
            break;
        sound = value;
        // Without a window only the flag changes, and System_Initiate acts on it later.
        if (window) {
            if (sound)
                StartSound();
            else
                FinishSound();
        }
        break;
    case Flag_RunUnfocused:
        runUnfocused = value;
        break;
    case Flag_HideCursor:
        hideCursor = value;
        break;
    case Flag_ClampTextures:
        clampTextures = value;
        if (device)
            ApplyTextureClamp();
        break;
    case Flag_AdaptiveDelay:
        adaptiveDelay = value;
        // Drops the delay already worked out, so none of it lingers after the feature is switched
        // off.
        if (!value)
            extraDelay = 0;
        break;
    default:
        break;
    }
}

bool ZEK_Impl::System_GetFlag(uint32_t state)
{
    switch (state) {
    case Flag_Windowed:
        return windowed;
    case Flag_DepthBuffer:
        return depthBuffer;
    case Flag_TextureFilter:
        return textureFilter;
    case Flag_Sound:
        return sound;
    case Flag_RunUnfocused:
        return runUnfocused;
    case Flag_HideCursor:
        return hideCursor;
    case Flag_ClampTextures:
        return clampTextures;
    default:
        return false;
    }
}

void ZEK_Impl::System_SetCallback(uint32_t state, ZEK_Callback value)
{
    switch (state) {
    case Callback_Frame:
        frameCallback = value;
        break;
    case Callback_Render:
        renderCallback = value;
        break;
    case Callback_FocusLost:
        focusLostCallback = value;
        break;
    case Callback_FocusGained:
        focusGainedCallback = value;
        break;
    case Callback_DeviceRestored:
        deviceRestoredCallback = value;
        break;
    case Callback_Exit:
        exitCallback = value;
        break;
    case Callback_AfterToggle:
        afterToggleCallback = value;
        break;
    case Callback_BeforeToggle:
        beforeToggleCallback = value;
        break;
    default:
        break;
    }
}

ZEK_Callback ZEK_Impl::System_GetCallback(uint32_t state)
{
    switch (state) {
    case Callback_Frame:
        return frameCallback;
    case Callback_Render:
        return renderCallback;
    case Callback_FocusLost:
        return focusLostCallback;
    case Callback_FocusGained:
        return focusGainedCallback;
    case Callback_Exit:
        return exitCallback;
    default:
        return nullptr;
    }
}

void ZEK_Impl::System_SetHandle(uint32_t state, platform::Window* value)
{
    // The parent decides the window's placement and style in System_Initiate, so it can't change
    // while a window exists.
    if (state == Handle_Parent && !window)
        parentWindow = value;
}

platform::Window* ZEK_Impl::System_GetHandle(uint32_t state)
{
    switch (state) {
    case Handle_Window:
        return window;
    case Handle_Parent:
        return parentWindow;
    default:
        return nullptr;
    }
}

// Size and colour depth are locked while a device exists, and the sample rate while a sound
// library is loaded. Values are stored without a range check.
void ZEK_Impl::System_SetNumber(uint32_t state, int32_t value)
{
    switch (state) {
    case Number_ScreenWidth:
        if (!device)
            screenWidth = value;
        break;
    case Number_ScreenHeight:
        if (!device)
            screenHeight = value;
        break;
    case Number_ColorDepth:
        if (!device)
            colorDepth = value;
        break;
    case Number_SampleRate:
        if (!soundLibrary)
            sampleRate = value;
        break;
    case Number_EffectVolume:
        effectVolume = value;
        break;
    case Number_MusicVolume:
        musicVolume = value;
        break;
    case Number_StreamVolume:
        streamVolume = value;
        break;
    case Number_FrameLimit:
        SetFrameLimit(value);
        break;
    default:
        break;
    }
}

int32_t ZEK_Impl::System_GetNumber(uint32_t state)
{
    switch (state) {
    case Number_ScreenWidth:
        return screenWidth;
    case Number_ScreenHeight:
        return screenHeight;
    case Number_ColorDepth:
        return colorDepth;
    case Number_SampleRate:
        return sampleRate;
    case Number_EffectVolume:
        return effectVolume;
    case Number_MusicVolume:
        return musicVolume;
    case Number_StreamVolume:
        return streamVolume;
    case Number_FrameLimit:
        return frameLimit;
    case Number_PowerStatus:
        return powerStatus;
    default:
        return 0;
    }
}

void ZEK_Impl::System_SetText(uint32_t state, const char* value)
{
    switch (state) {
    case Text_Icon:
        // The caller must keep this string alive as long as the core may use it, since
        // System_GetText hands back the same pointer.
        iconName = value;
        break;
    case Text_Title:
        title = value ? value : "";
        if (title.size() > kMaxTitle)
            title.resize(kMaxTitle);
        if (window)
            window->SetTitle(title);
        break;
    case Text_IniFile:
        // Copied into a string of its own, because the text from Res_FullPath lasts only until the
        // next call.
        iniFile = value ? Res_FullPath(value) : "";
        break;
    case Text_LogFile: {
        logFile = value ? Res_FullPath(value) : "";
        if (logFile.empty())
            break;
        // Opening for writing empties an earlier log and tests that the path is usable. On failure
        // the path is cleared, so System_WriteLog returns early from then on.
        FILE* file = platform::OpenFile(logFile, "w");
        if (file)
            std::fclose(file);
        else
            logFile.clear();
        break;
    }
    case Text_AppPath:
        // A null or overlong path leaves the previous folder in place.
        if (value && std::string(value).size() <= kMaxPath)
            appPath = value;
        break;
    default:
        break;
    }
}

const char* ZEK_Impl::System_GetText(uint32_t state)
{
    switch (state) {
    case Text_Icon:
        return iconName;
    case Text_Title:
        return title.c_str();
    case Text_IniFile:
        return iniFile.empty() ? nullptr : iniFile.c_str();
    case Text_LogFile:
        return logFile.empty() ? nullptr : logFile.c_str();
    case Text_AppPath:
        return appPath.empty() ? nullptr : appPath.c_str();
    default:
        return nullptr;
    }
}

// Power

void ZEK_Impl::PollPowerStatus()
{
    int32_t acLine = 0, batteryFlag = 0, percent = 0;
    if (!powerStatusFunction || !powerStatusFunction(&acLine, &batteryFlag, &percent)) {
        powerStatus = -2;
        return;
    }
    // Mains is tested first, so a plugged-in laptop at 57 percent reports -1; unplugged, it
    // reports 57 unless the no-battery bit is set.
    if (acLine == 1)
        powerStatus = -1;
    else if (batteryFlag & 128)
        powerStatus = -2;
    else
        powerStatus = percent;
}

// The core's own start-up

bool ZEK_Impl::System_Initiate()
{
    // Must be read before a window exists, because destroying one on failure posts a quit that
    // would look the same as an earlier one.
    const bool quitWasPending = platform::MessageQueue::Current().IsQuitRequested();
    System_WriteLog("ZEK Started..\n");
    // Both parts print in hexadecimal, so this line reads "1.80".
    System_WriteLog("ZEK version: %X.%X", 1, 0x80);
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    System_WriteLog("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
        local.tm_hour, local.tm_min, local.tm_sec);
    System_WriteLog("Application: %s", title.c_str());
    utsname system {};
    if (uname(&system) == 0)
        System_WriteLog("OS: %s %s", system.sysname, system.release);
    struct sysinfo memory { };
    if (sysinfo(&memory) == 0) {
        // sysinfo counts memory in units of mem_unit bytes; a zero unit is taken as one byte. With
        // unit 1, 8589934592 bytes are logged as 8388608K.
        unsigned long long unit = memory.mem_unit ? memory.mem_unit : 1;
        System_WriteLog(
            "Memory: %lluK total, %lluK free\n", memory.totalram * unit / 1024, memory.freeram * unit / 1024);
    }

    // Frame metrics are 0 here: SDL sizes are client sizes.
    int32_t desktopWidth = screenWidth, desktopHeight = screenHeight;
    // The sizes start out as the screen size, so if the query leaves them alone the window lands
    // at 0, 0. On a 1920 x 1080 desktop an 800 x 600 window gets left 560 and top 240.
    platform::GetDesktopSize(desktopWidth, desktopHeight);
    windowedRect.left = (desktopWidth - screenWidth) / 2;
    windowedRect.top = (desktopHeight - screenHeight) / 2;
    windowedRect.right = windowedRect.left + screenWidth;
    windowedRect.bottom = windowedRect.top + screenHeight;
    windowedStyle = kWindowedStyle;
    fullscreenRect = ZEK_WindowRect { 0, 0, screenWidth, screenHeight };
    fullscreenStyle = kFullScreenStyle;
    // A child window sits at its parent's origin and forces windowed mode, overriding the flag;
    // SetFlagWindowed then refuses later switches.
    if (parentWindow) {
        windowedRect = ZEK_WindowRect { 0, 0, screenWidth, screenHeight };
        windowedStyle = kChildStyle;
        windowed = true;
    }

    window = platform::Window::Create(title, screenWidth, screenHeight, &ZEK_Impl::HandleWindowMessage);
    // Input, graphics and sound haven't started yet, so this failure returns without
    // AbandonStartUp.
    if (!window) {
        SetError("Can't create window");
        return false;
    }
    if (windowed)
        window->SetPosition(windowedRect.left, windowedRect.top);
    PaintWindowBlack(window);
    window->Show();
    Rng_SetSeed(0);

    powerLibrary = true;
    powerStatusFunction = &platform::GetPowerStatus;
    PollPowerStatus();

    StartInput();
    // Sound isn't tried when graphics fail, yet the clean-up runs the whole of System_Finish, so
    // FinishSound must cope with sound that never started.
    if (!StartGraphics() || !StartSound()) {
        AbandonStartUp(quitWasPending);
        return false;
    }
    PaintWindowBlack(window);
    System_WriteLog("Init done.\n");
    // Done last, so the time spent starting up doesn't count towards the first frame.
    ResetClock();
    return true;
}

void ZEK_Impl::AbandonStartUp(bool quitWasPending)
{
    // The quit is withdrawn only after this call, since it is the window's destruction in here
    // that posts it.
    System_Finish();
    if (!quitWasPending)
        platform::MessageQueue::Current().CancelQuit();
}

void ZEK_Impl::System_Finish()
{
    System_WriteLog("\nFinishing..");
    CloseFileSearch();
    ClearInputQueue();
    FinishSound();
    // The device goes before the window it presents to.
    FinishGraphics();
    powerLibrary = false;
    powerStatusFunction = nullptr;
    if (window) {
        platform::Window* dying = window;
        // Cleared before the delete, so code that runs during the window's destruction no longer
        // finds it through the core.
        window = nullptr;
        delete dying;
    }
    System_WriteLog("The End.");
}
