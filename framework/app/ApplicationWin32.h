#pragma once

#include <cstdint>

#include "framework/app/ApplicationBase.h"

namespace wf {

// The desktop shell of the application: its own window and device start-up
// on the engine core's internals, its window procedure, and the desktop
// services. (No process-wide keyboard hook exists on Linux.)
class ApplicationWin32 : public ApplicationBase {
public:
    ApplicationWin32();

    // Window and device start-up; false (logged) when they cannot be made.
    bool Initiate() override;
    // The renderer on the engine core's device.
    bool CreateRenderer() override;
    platform::Window* GetWindowHandle() override { return window; }

    // Desktop services
    void OpenURL(const ph::string& address) override;
    void setAsScreensaver(bool on) override;
    void setWallpaper(const ph::string& file) override;
    // Windowed and minimised while the program runs; window events keep
    // being pumped; the mode is restored afterwards.
    void runProcess(const ph::string& program, const ph::string& arguments) override;
    bool saveToDesktop(const ph::string& file, bool failIfExists) override;
    bool saveToDocuments(const ph::string& file, bool failIfExists) override;
    ph::string getSavePathToDocuments(const ph::string& file) override;
    // The window's text, once it exists.
    void UpdateWindowTitle() override;
    // The per-user folder; the executable's folder when it cannot be made (logged).
    void SetSaveFolder(const ph::string& maker, const ph::string& product) override;

    // The folder script file names are relative to (ends in "/"); the
    // executable's unless a host or test set another.
    const ph::string& GetExecutableFolder() const { return executableFolder; }
    void SetExecutableFolder(const ph::string& folder) { executableFolder = folder; }

    // Scales by the device's size against the requested one and makes it the
    // requested size; logged. Nothing when they are equal.
    void AdoptScreenSize(int32_t width, int32_t height);

    // The application's window procedure.
    static intptr_t WindowProcedure(platform::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

protected:
    ~ApplicationWin32();

    // Borrowed: the engine core owns the window.
    platform::Window* window = nullptr;
    ph::string executableFolder;
};

} // namespace wf
