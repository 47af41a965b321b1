// A settings screen written in Lua, played with real SDL input pushed between
// frames: a slider dragged, a list row clicked, a name typed, OK clicked.
#include "PlayInFolder.h"
#include "base/Log.h"
#include "framework/script/ScriptVM.h"
#include "game/app/KestinApp.h"
#include "main/ScriptRegistration.h"
#include "render/Font.h"
#include "render/ResourceCache.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// The positions here are repeated in SettingsApp's steps, so moving a control means changing both.
// The constructor keeps slider, list and nameField on self because OnOk reads them back. OnOk
// joins four values with "|": slider value, number of slider actions, selected item and typed
// text. The list starts on item 1, so "Normal" in the result can come only from the click.
const char* const settingsScript = R"(
class 'Settings' (Screen)
function Settings:__init()
    Screen.__init(self, "Settings")
    local slider = CreateSlider()
    slider:SetRect(100, 100, 200, 20)
    slider.knobSize = 20
    slider:SetAction("OnSlider", self)
    self:Add(slider)
    local list = CreateListView()
    list:SetRect(100, 200, 200, 0)
    list:SetAttribute("Font name", "SystemFont")
    list:SetAttribute("Font size", 2)
    list:AddItem("Easy", 1)
    list:AddItem("Normal", 2)
    list:AddItem("Hard", 3)
    list:SelectItem(1)
    list:SetAction("OnList", self)
    self:Add(list)
    local name = CreateTextField()
    name:SetRect(100, 400, 200, 30)
    name.editable = true
    name.maxLength = 8
    self:Add(name)
    local ok = CreateButton("ok", "data/textures/ok.png")
    ok:SetMode(0)
    ok:SetXY(500, 600)
    ok.title = "OK"
    ok:GetCaption():SetIgnoresMouse(true)
    ok:SetAction("OnOk", self)
    self:Add(ok)
    self.slider, self.list, self.nameField = slider, list, name
    self.drags = 0
end
function Settings:OnSlider(slider) self.drags = self.drags + 1 end
function Settings:OnList(list) VLog(2, "test: list " .. list:GetSelectedItem()) end
function Settings:OnOk(button)
    local f = io.open("result.txt", "w")
    f:write(string.format("%.1f|%d|%s|%s", self.slider.value, self.drags, self.list:GetSelectedItem(), self.nameField.text))
    f:close()
    GetApplication():PerformExit()
end
function StartApplication(app)
    SettingsScreen = Settings()
    GetKestin():GetMainScreenStack():Push(SettingsScreen)
end
)";

// Layout (1024 x 768) to pixels of the 800 x 600 window.
int PixelX(float x)
{
    // Adding a half before the cast rounds positive values to the nearest pixel: 110 * 800 / 1024
    // is 85.94 and gives 86.
    return static_cast<int>(x * 800 / 1024 + 0.5f);
}
int PixelY(float y)
{
    // Same rounding on the other axis: 600 * 600 / 768 is 468.75 and gives 469.
    return static_cast<int>(y * 600 / 768 + 0.5f);
}

// Plays the game as its own user: Tick queues one step of input at a time, and the script's OnOk
// ends the run.
class SettingsApp : public KestinApp {
public:
    void Tick(wf::RunLoop* loop, float dt) override
    {
        // The game's own tick comes first, so an event pushed below waits in SDL's queue until a
        // later pass of the loop.
        KestinApp::Tick(loop, dt);
        // Three frames between steps give the game time to handle a press before the move or
        // release that follows it.
        if (++frame % 3 != 0)
            return;
        // Built on the first pass that gets here rather than in a constructor, because the row
        // height comes from a loaded font.
        if (steps.empty()) {
            // The list's rows are as tall as the font, twice.
            const float row = ResourceCache::Current()->GetFont("SystemFont")->height * 2;
            // One and a half rows below the list's top is the middle of the second row, "Normal".
            // With a font height of 10 a row is 20, so the click lands at layout y 230, pixel 180.
            const int rowY = PixelY(200 + row * 1.5f);
            // The 20 wide knob starts centred at x 110 and can travel 180 of the slider's 200.
            // Dragging it to 200 moves it 90, half the way. Pixel rounding makes that about 89.6,
            // or 0.498, which the script's "%.1f" still prints as 0.5. The keys spell "bo,b", of
            // which "bob" should remain.
            steps = {
                { SDL_MOUSEMOTION, PixelX(110), PixelY(110), 0 },
                { SDL_MOUSEBUTTONDOWN, PixelX(110), PixelY(110), 0 },
                { SDL_MOUSEMOTION, PixelX(160), PixelY(110), 0 },
                { SDL_MOUSEMOTION, PixelX(200), PixelY(110), 0 },
                { SDL_MOUSEBUTTONUP, PixelX(200), PixelY(110), 0 },
                { SDL_MOUSEMOTION, PixelX(150), rowY, 0 },
                { SDL_MOUSEBUTTONDOWN, PixelX(150), rowY, 0 },
                { SDL_MOUSEBUTTONUP, PixelX(150), rowY, 0 },
                { SDL_KEYDOWN, 0, 0, 'b' },
                { SDL_KEYDOWN, 0, 0, 'o' },
                { SDL_KEYDOWN, 0, 0, ',' },
                { SDL_KEYDOWN, 0, 0, 'b' },
                { SDL_MOUSEMOTION, PixelX(500), PixelY(600), 0 },
                { SDL_MOUSEBUTTONDOWN, PixelX(500), PixelY(600), 0 },
                { SDL_MOUSEBUTTONUP, PixelX(500), PixelY(600), 0 },
            };
        }
        // The first step goes out at frame 33, the next multiple of 3 after 30, and the fifteenth
        // at frame 75.
        if (frame > 30 && next < steps.size())
            Push(steps[next++]);
        // A time limit for a run whose OK click never arrives; result.txt is then not written and
        // the parent test fails. The number must be a multiple of 3, or the early return above
        // would skip it.
        if (frame == 3000) {
            PH_LOG(0, "test: the settings screen did not finish");
            PerformExit();
        }
    }

private:
    // Mouse steps use x and y in window pixels; key steps use key, a plain ASCII character that
    // serves both as key code and as text.
    struct Step {
        uint32_t type;
        int x, y;
        char key;
    };
    // The window is found through the current OpenGL context, so this has to run on the thread
    // that holds it, as Tick does.
    static uint32_t WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    static void Push(const Step& step)
    {
        SDL_Event event {};
        event.type = step.type;
        if (step.type == SDL_MOUSEMOTION) {
            event.motion.windowID = WindowId();
            event.motion.x = step.x;
            event.motion.y = step.y;
        } else if (step.type == SDL_KEYDOWN) {
            event.key.windowID = WindowId();
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = step.key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(step.key);
            // SDL copies the event into its queue, so the local can be reused for the release. The
            // order is that of a real keyboard: key down, text, key up.
            SDL_PushEvent(&event);
            SDL_Event text {};
            text.type = SDL_TEXTINPUT;
            text.text.windowID = WindowId();
            // The event was zeroed, so this one character is already a terminated string.
            text.text.text[0] = step.key;
            SDL_PushEvent(&text);
            SDL_Event up = event;
            up.type = SDL_KEYUP;
            up.key.state = SDL_RELEASED;
            SDL_PushEvent(&up);
            // Falling through to the push at the end would queue the key press a second time.
            return;
        } else {
            event.button.windowID = WindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = step.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = step.x;
            event.button.y = step.y;
        }
        SDL_PushEvent(&event);
    }

    int frame = 0;
    size_t next = 0;
    std::vector<Step> steps;
};

// Not a check in itself: the test below starts this program again with the variable set to the
// game folder, and this body becomes the game. In an ordinary run it skips.
TEST(SettingsScreenTest, PlayerProcess)
{
    const char* folder = std::getenv("KESTIN_SETTINGS_PLAYER");
    if (!folder)
        GTEST_SKIP() << "only run as the player process";
    // _exit does not flush stdio, so buffered output would be lost without this.
    std::fflush(nullptr);
    ::_exit(main_tests::PlayInFolder<SettingsApp>(folder));
}

TEST(SettingsScreenTest, SliderListTextFieldAndButtonTakeRealInput)
{
    TempDir dir;
    dir.Write("play.url", "[InternetShortcut]\r\n");
    dir.Write("app.ini", "[SYSTEM]\nTitle=Settings Test\nScreen_width=800\nScreen_height=600\nWindowed=1\n");
    dir.Write("data/scripts/main.lua", settingsScript);
    dir.Write("data/textures/ok.png", testing_support::MakePNG(120, 40, std::vector<uint32_t>(120 * 40, 0xFF8080A0u)));
    const int status
        = main_tests::PlayAsPlayerProcess(dir.Path(), "KESTIN_SETTINGS_PLAYER", "SettingsScreenTest.PlayerProcess");
    // The status is in the form wait gives, so the exit code is meaningful only once WIFEXITED
    // holds; a player killed by a signal stops here.
    ASSERT_NE(-1, status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    // The folder under home carries the Title from app.ini, so the two must change together.
    const std::string log = TempDir::Read(dir.Path() + "home/Brellmak/Settings Test/Log.log");
    // The drag fired once, at its release (the slider is not continuous);
    // "," was refused by the name field.
    EXPECT_EQ("0.5|1|Normal|bob", TempDir::Read(dir.Path() + "result.txt")) << log;
    EXPECT_NE(std::string::npos, log.find("test: list Normal")) << log;
}

} // namespace
