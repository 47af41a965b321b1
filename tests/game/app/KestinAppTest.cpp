/*
 * Builds the application object against temporary folders and checks its defaults, its cursor
 * table, its early messages and the links it opens. The fixture opens the script state and
 * redirects the per-user folder before a test constructs the app, because construction already
 * works out the save folder and sets a script global. Link launches go to a recording launcher, so
 * no browser starts and the arguments can be compared.
 */
#include "game/app/KestinApp.h"
#include "base/AutoreleasePool.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/app/Cursor.h"
#include "framework/audio/AudioManager.h"
#include "framework/script/ScriptVM.h"
#include "platform/desktop/RecordingProcessLauncher.h"
#include "support/LogCapture.h"
#include "support/ScriptState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// The per-user folder goes below a temporary folder, never the real home;
// the script state is open, as at a program's start.
class KestinAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (home.Path() + "data").c_str(), 1);
        ph::logVerbosity = 4;
        testing_support::OpenScriptState();
    }

    // Declared before the pool so that it is destroyed after it: objects the pool lets go at the
    // end still find the folder in place.
    TempDir home;
    ph::AutoreleasePool pool;
};

// The creation count goes to the current autorelease pool, so callers must not release the cursor
// and need a live pool.
wf::Cursor* NamedCursor(const char* name)
{
    wf::Cursor* cursor = new wf::Cursor();
    cursor->SetName(name);
    return ph::Autorelease(cursor);
}

TEST_F(KestinAppTest, ConstructionSetsTheGameDefaults)
{
    KestinApp app;
    // No app.ini beside the test program: the defaults.
    EXPECT_EQ("Kestin Marovelles: The Tessarine", app.GetTitle());
    EXPECT_EQ(1024, app.GetRequestedWidth());
    EXPECT_EQ(768, app.GetRequestedHeight());
    EXPECT_FALSE(app.IsScaled());
    // The colon of the title turns into a space in the folder name. With the space that follows
    // it, this gives two in a row.
    EXPECT_EQ(home.Path() + "data/Brellmak/Kestin Marovelles  The Tessarine/", app.GetSaveFolder());
    wf::AudioManager* audio = wf::AudioManager::GetInstance();
    EXPECT_FLOAT_EQ(0.5f, audio->GetMusicVolume());
    EXPECT_FLOAT_EQ(0.75f, audio->GetSoundVolume());
    EXPECT_FLOAT_EQ(0.7f, audio->GetVoiceVolume());
    EXPECT_EQ(&app, GetKestin());
    EXPECT_FALSE(app.ScriptsStarted());
    EXPECT_TRUE(wf::ScriptVM::GetInstance().DoString("assert(_START_WITH_LOGO == true)"));
}

TEST_F(KestinAppTest, CursorsByNameTheLaterReplacesTheEarlier)
{
    KestinApp app;
    wf::Cursor* first = NamedCursor("hand");
    wf::Cursor* second = NamedCursor("hand");
    wf::Cursor* other = NamedCursor("look");
    app.AddCursor(first);
    // One count is the pool's and one the app's. Replacing the cursor under the same name gives
    // back the app's count, which leaves 1.
    EXPECT_EQ(2, first->GetCount());
    app.AddCursor(second);
    EXPECT_EQ(1, first->GetCount());
    EXPECT_EQ(second, app.GetCursorByName("hand"));
    EXPECT_EQ(nullptr, app.GetCursorByName("look"));
    // The default cursor can be found by its name without a call to AddCursor.
    app.SetDefaultCursor(other);
    EXPECT_EQ(other, app.GetCursor());
    EXPECT_EQ(other, app.GetCursorByName("look"));
}

TEST_F(KestinAppTest, MessagesBeforeTheScriptsStartUseTheSystemBox)
{
    KestinApp app;
    testing_support::LogCapture log;
    app.DisplayMessage("Caption", "Some text");
    EXPECT_TRUE(log.Has("INFO: Displaying system message Caption : Some text"));
}

TEST_F(KestinAppTest, LinksOpenThroughTheSafeUrlOpener)
{
    struct Case {
        const char* name;
        const char* playUrl;
        const char* survey;
        std::vector<std::vector<std::string>> launches;
    } cases[] = {
        { "play link at exit, survey on request", "[InternetShortcut]\r\nURL=https://example.org/play\r\n",
            "https://example.org/survey\r\n",
            { { "xdg-open", "https://example.org/survey" }, { "xdg-open", "https://example.org/play" } } },
        { "one-line play.url opens nothing", "[InternetShortcut]\r\n", "", {} },
        { "addresses other than web and mail are refused", "x\nURL=file:///etc/passwd\n", "-x https://example.org\n",
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game;
        game.Write("play.url", c.playUrl);
        game.Write("survey_link.txt", c.survey);
        ph::FileSystem::Instance()->base = game.Path();
        platform::RecordingProcessLauncher launcher;
        platform::SetProcessLauncher(&launcher);
        {
            // The inner block ends the app while the launcher is still set, because the play link
            // opens at the app's end. That is why the survey, asked for earlier, comes first in
            // the expected list.
            KestinApp app;
            OpenSurveyURL();
            // No row expects a launch from this call: the folder holds only play.url and
            // survey_link.txt.
            OpenDemoURL();
        }
        // The launcher is a local of this loop pass, so the global pointer to it is cleared before
        // it goes out of scope.
        platform::SetProcessLauncher(nullptr);
        std::vector<std::vector<std::string>> launches;
        for (const auto& launch : launcher.Launches())
            launches.push_back(launch.arguments);
        EXPECT_EQ(c.launches, launches);
    }
}

} // namespace
