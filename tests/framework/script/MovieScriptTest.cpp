
/*
 * Drives a movie element from Lua chunks and then checks the same object from C++. The fixture
 * registers the script modules and writes a 32 by 16 movie into the test folder. The chunks keep
 * the element in the Lua global m, and Movie() casts that global back to a pointer for the checks.
 */
#include "base/AutoreleasePool.h"
#include "framework/media/MovieElement.h"
#include "framework/script/ScriptVM.h"
#include "render/RenderFixture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"
#include "support/TheoraFixtures.h"

#include <gtest/gtest.h>

namespace {

class MovieScriptTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Animation", "MovieElement" });
        testing_support::MovieShape shape;
        shape.width = 32;
        shape.height = 16;
        dir.Write("movies/intro.ogv", testing_support::MakeTheoraMovie(shape));
    }
    void TearDown() override
    {
        // The global is dropped and collected before the base TearDown, so the script's hold on
        // the element ends while the render fixture still stands.
        Run("m = nil");
        wf::ScriptVM::GetInstance().CollectGarbage();
        RenderTest::TearDown();
    }

    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }
    wf::MovieElement* Movie() { return luabind::object_cast<wf::MovieElement*>(luabind::globals(L)["m"]); }

    lua_State* L = nullptr;
};

TEST_F(MovieScriptTest, ScriptsPlayPauseAndStopAMovie)
{
    ph::AutoreleasePool pool;
    Run("m = CreateMovie()\n"
        "m:setVolume(0.5)\n"
        "m:SetRepeat(true)\n"
        "m:PlayMovie('movies/intro.ogv', '')\n"
        "assert(m:IsPlaying())\n"
        "m:SetXY(10, 20)\n"
        "m:Stop()\n");
    wf::MovieElement* movie = Movie();
    ASSERT_NE(movie, nullptr);
    // Stop pauses only: the movie counts as playing and paused at once. Go lifts the pause, and
    // StopMovie ends playback and leaves no video texture.
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_TRUE(movie->IsPaused());
    EXPECT_FLOAT_EQ(movie->GetVolume(), 0.5f);
    EXPECT_TRUE(movie->GetRepeat());
    EXPECT_EQ(movie->GetMovieFile(), "movies/intro.ogv");
    Run("m:Go()\nm:StopMovie()\nassert(not m:IsPlaying())");
    EXPECT_FALSE(movie->IsPaused());
    EXPECT_EQ(movie->GetVideoTexture(), nullptr);
    Run("m:Release()");
}

TEST_F(MovieScriptTest, CreateMovieIsNotAutoreleased)
{
    {
        ph::AutoreleasePool pool;
        Run("m = CreateMovie()");
    }
    wf::ScriptVM::GetInstance().CollectGarbage();
    // The pool drained, the element lives on with the script's reference.
    ASSERT_NE(Movie(), nullptr);
    // The script gives back its reference itself, since no pool does it.
    Run("assert(not m:IsPlaying())\nm:Release()");
}

} // namespace
