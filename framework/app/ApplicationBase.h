#pragma once

#include <cstdint>

#include "base/String.h"

namespace platform {
class Window;
} // namespace platform

namespace pr {
class Renderer;
} // namespace pr

namespace wf {

// The platform interface of the application: per-run settings and the
// desktop services the scripts reach.
class ApplicationBase {
public:
    ApplicationBase();
    ApplicationBase(const ApplicationBase&) = delete;
    ApplicationBase& operator=(const ApplicationBase&) = delete;

    // Lifetime
    // Starts everything below the application; false when it cannot run.
    virtual bool Initiate() = 0;

    // Desktop services
    // Null before the window exists.
    virtual platform::Window* GetWindowHandle() = 0;
    virtual void OpenURL(const ph::string& address) = 0;
    virtual void setAsScreensaver(bool on) = 0;
    virtual void setWallpaper(const ph::string& file) = 0;
    // True: nothing refuses a close.
    virtual bool IsExitAllowed();
    // Returns when the program has ended.
    virtual void runProcess(const ph::string& program, const ph::string& arguments) = 0;
    virtual bool saveToDesktop(const ph::string& file, bool failIfExists) = 0;
    virtual bool saveToDocuments(const ph::string& file, bool failIfExists) = 0;
    // Where saveToDocuments would write; empty when there is no such place.
    virtual ph::string getSavePathToDocuments(const ph::string& file) = 0;
    // The engine core's title := title + " " + suffix.
    virtual void UpdateWindowTitle();
    virtual void SetSaveFolder(const ph::string& maker, const ph::string& product) = 0;
    virtual bool CreateRenderer() = 0;

    // Settings
    const ph::string& GetTitle() const { return title; }
    void SetTitle(const ph::string& value) { title = value; }
    const ph::string& GetSaveFolder() const { return saveFolder; }
    bool IsScaled() const { return (flags & ScaledFlag) != 0; }
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    // The requested screen size; sizes of 0 or less, or above 16384, become
    // 1024 x 768 (logged).
    void SetRequestedSize(int32_t width, int32_t height);
    int32_t GetRequestedWidth() const { return requestedWidth; }
    int32_t GetRequestedHeight() const { return requestedHeight; }
    void SetScale(float x, float y);
    pr::Renderer* GetRenderer() const { return renderer; }

    // The platform application (null before construction and after destruction).
    static ApplicationBase* GetPlatformApplication();

protected:
    // Releases the renderer and logs the exit.
    ~ApplicationBase();

    enum : uint32_t { ScaledFlag = 1u << 0 };

    uint32_t flags = 0;
    ph::string title = "Application";
    ph::string titleSuffix;
    // Ends in "/".
    ph::string saveFolder;
    int32_t requestedWidth = 800;
    int32_t requestedHeight = 600;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    // Owned: one reference.
    pr::Renderer* renderer = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

} // namespace wf
