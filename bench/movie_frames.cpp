// A 1024 x 768 Theora movie at 25 fps, every picture a keyframe (the costly
// case): decoding alone (the clip's FrameAt, packing included), and the movie
// element's whole frame into the GL context (decode, convert and upload into
// the video texture, draw, present). A frame's budget at 25 fps is 40 ms.
#include "base/AutoreleasePool.h"
#include "base/FileSystem.h"
#include "base/MemoryReader.h"
#include "base/Pointer.h"
#include "bench/BenchCore.h"
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/media/MovieElement.h"
#include "framework/media/TheoraVideoClip.h"
#include "render/DX8Renderer.h"
#include "support/TheoraFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Both the encoded length and the point where each benchmark starts the movie over: 50 pictures at
// 25 fps last 2 seconds.
const int movieFrames = 50;

// Encoded once: a few seconds of encoding at this size.
const std::string& Movie()
{
    // The first caller pays for the encoding. Later calls return the same string, and the
    // reference stays valid until static destruction.
    static const std::string movie = [] {
        testing_support::MovieShape shape;
        shape.width = bench::kWidth;
        shape.height = bench::kHeight;
        shape.frames = movieFrames;
        return testing_support::MakeTheoraMovie(shape);
    }();
    return movie;
}

ph::Pointer<wf::TheoraVideoClip> OpenClip()
{
    // Copies the encoded bytes into a new buffer with its own reader, so every clip starts from
    // the beginning and shares no read position with an earlier one.
    const std::string& bytes = Movie();
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(uint32_t(bytes.size())), ph::adopt);
    std::copy(bytes.begin(), bytes.end(), data->buffer);
    ph::Pointer<ph::IInputStream> input(new ph::MemoryReader(data), ph::adopt);
    return ph::Pointer<wf::TheoraVideoClip>(new wf::TheoraVideoClip(input, false), ph::adopt);
}

void BM_DecodeFrame(benchmark::State& state)
{
    ph::Pointer<wf::TheoraVideoClip> clip = OpenClip();
    if (!clip->HasVideo()) {
        state.SkipWithError("no video");
        return;
    }
    int index = 0;
    for (auto _ : state) {
        // The index is raised before use, so a clip is asked for pictures 1 to 49 and replaced
        // when the index reaches 50. Reopening happens with the clock stopped, which leaves only
        // decoding in the result.
        if (++index >= movieFrames) {
            state.PauseTiming();
            clip = OpenClip();
            index = 1;
            state.ResumeTiming();
        }
        // Asks for the middle of a picture's 40 ms slot, so float rounding cannot slip to a
        // neighbour: index 1 gives 0.06 s, index 49 gives 1.98 s.
        ph::Pointer<wf::VideoFrame> frame = clip->FrameAt((float(index) + 0.5f) / 25.0f);
        benchmark::DoNotOptimize(frame.Get());
    }
}

void BM_MovieFrameIntoGL(benchmark::State& state)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/bench_movie_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = std::string(folder) + "/";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the movie element opens it.
    std::ofstream(dir + "movie.ogv", std::ios::binary) << Movie();
    ph::FileSystem::Instance()->base = dir;
    ZEK_Impl* core = bench::StartGLCore(state);
    if (!core) {
        std::remove((dir + "movie.ogv").c_str());
        rmdir(folder);
        return;
    }
    {
        // This scope ends before System_Release, so the movie, the renderer and then whatever the
        // pool holds are let go while the core still exists.
        ph::AutoreleasePool pool;
        ph::Pointer<pr::DX8Renderer> renderer(new pr::DX8Renderer(ZEK_GraphicsDevice(*core)), ph::adopt);
        ph::Pointer<wf::MovieElement> movie(new wf::MovieElement, ph::adopt);
        movie->SetXY(bench::kWidth / 2, bench::kHeight / 2);
        movie->PlayMovie("movie.ogv", "");
        // No return is needed: after SkipWithError the loop below runs no iterations, and the
        // cleanup after it still takes place.
        if (!movie->IsPlaying())
            state.SkipWithError("movie did not start");
        int stamp = 0;
        for (auto _ : state) {
            if (movie->GetClip()->IsFinished() && movie->GetMovieTime() > movieFrames / 25.0f) {
                state.PauseTiming();
                movie->StopMovie();
                movie->PlayMovie("movie.ogv", "");
                state.ResumeTiming();
            }
            // One picture period (1/25 s) per iteration, however long the iteration really took,
            // so a slow machine does not skip ahead in the movie.
            movie->Update(0.04f);
            core->Gfx_BeginScene();
            movie->RenderTree(++stamp);
            core->Gfx_PresentScene();
        }
        movie->StopMovie();
    }
    core->System_Release();
    ph::FileSystem::Instance()->base.clear();
    // The file goes first, because rmdir removes only an empty folder.
    std::remove((dir + "movie.ogv").c_str());
    rmdir(folder);
}

} // namespace

// With 49 pictures asked of each clip, 500 iterations reopen the movie ten times.
BENCHMARK(BM_DecodeFrame)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieFrameIntoGL)->Iterations(500)->UseRealTime()->Unit(benchmark::kMillisecond);
