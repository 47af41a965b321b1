#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/app/Application.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "support/TempDir.h"

// An application whose warning boxes are recorded instead of shown.
class RecordingApplication : public wf::Application {
public:
    void DisplayMessage(const ph::string& caption, const ph::string& text) override
    {
        messages.push_back(caption + "|" + text);
    }
    using wf::Application::AdoptScreenSize;

    std::vector<std::string> messages;
};

// A home, XDG folders and a current folder of their own, so an Initiate
// writes nothing outside the temporary tree; a recording graphics device
// for the tests that choose it.
class ApplicationEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("HOME", (temp.Path() + "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (temp.Path() + "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (temp.Path() + "config").c_str(), 1);
        temp.Write("cwd/.keep", "");
        char* old = ::getcwd(nullptr, 0);
        oldFolder = old ? old : ".";
        std::free(old);
        ASSERT_EQ(::chdir((temp.Path() + "cwd").c_str()), 0);
    }
    void TearDown() override
    {
        // String tables keep the engine core past the application, as they
        // do until a program's exit: its window and device end with the test.
        if (ZEK_Impl* core = ZEK_Impl::Instance())
            if (core->window)
                core->System_Finish();
        ZEK_SetGraphicsBackend(nullptr);
        (void)::chdir(oldFolder.c_str());
    }

    // The per-user folder of the test game.
    std::string UserFolder() const { return temp.Path() + "data/Brellmak/Test Game/"; }

    testing_support::TempDir temp;
    std::string oldFolder;
    platform::FakeGraphicsDevice fake;
};
