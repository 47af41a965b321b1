#include "render/AnimationTimeline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace pr {

AnimationTimeline::AnimationTimeline() = default;

bool AnimationTimeline::SetSpeed(float framesPerSecond)
{
    // Rate 0 (also -0) freezes: no time is long enough for a frame change,
    // and the speed reads 0 again.
    if (framesPerSecond == 0) {
        secondsPerFrame = std::numeric_limits<float>::infinity();
        return true;
    }
    if (!std::isfinite(framesPerSecond) || !(framesPerSecond > 0))
        return false;
    const float spf = 1.0f / framesPerSecond;
    if (!std::isfinite(spf) || !(spf > 0))
        return false;
    secondsPerFrame = spf;
    return true;
}

int AnimationTimeline::SetMode(int m)
{
    mode = m;
    step = (m & 1) ? -1 : 1;
    return (m & 1) ? frames - 1 : 0;
}

int AnimationTimeline::Play()
{
    time = 0;
    playing = true;
    return SetMode(mode);
}

int AnimationTimeline::Wrap(int n) const
{
    const int r = n % frames;
    return r < 0 ? r + frames : r;
}

void AnimationTimeline::Cell(int n, int imageWidth, int frameWidth, int& column, int& row)
{
    const int columns = frameWidth < 1 ? 0 : imageWidth / frameWidth;
    if (columns <= 0) {
        column = row = 0;
        return;
    }
    column = n % columns;
    row = n / columns;
}

AnimationTimeline::End AnimationTimeline::StepOnce(int& f)
{
    if (f + step == frames) {
        if ((mode & 6) == 6 || mode == 2)
            step = -step;
        else if ((mode & 3) == 3 || mode == 0)
            return End::Stop;
    } else if (f + step < 0) {
        if ((mode & 6) == 6 || mode == 3)
            step = -step;
        else if ((mode & 2) || mode == 1)
            return End::Stop;
    }
    f += step;
    return End::Go;
}

int AnimationTimeline::Advance(float dt, int f)
{
    if (!playing || !std::isfinite(dt))
        return f;
    // Summed in double: the float clock would reach infinity after steps
    // near the float range, and infinity over a rate has no step count.
    const double total = static_cast<double>(time) + dt;
    if (!(secondsPerFrame <= total)) {
        time = static_cast<float>(std::clamp(total, -double(FLT_MAX), double(FLT_MAX)));
        return f;
    }
    // A frame left beyond the count (after SetFrames) is brought back in,
    // so the ends are met.
    if (f >= frames)
        f = Wrap(f);

    const double spf = secondsPerFrame;
    double steps = std::floor(total / spf);
    // Past the first two passes the walk repeats with this period, so the
    // rest of a long step can be cut to its remainder.
    const double warmUp = 2.0 * frames + 2;
    const bool turns = (mode & 6) == 6 || mode == 2 || mode == 3;
    const double period = turns ? std::max(2.0 * (frames - 1), 2.0) : frames;
    if (steps > warmUp + period)
        steps = warmUp + std::fmod(steps - warmUp, period);
    const long long count = static_cast<long long>(steps);
    for (long long i = 1; i <= count; ++i) {
        if (StepOnce(f) == End::Stop) {
            playing = false;
            time = static_cast<float>(total - static_cast<double>(i) * spf);
            return Wrap(f);
        }
    }
    float rest = static_cast<float>(std::fmod(total, spf));
    time = rest < secondsPerFrame && rest >= 0 ? rest : 0;
    // Loops run past the last frame here and come back round through it.
    return Wrap(f);
}

} // namespace pr
