/*
 * Stands in for real processes by keeping two parallel vectors, launches and remaining, where an
 * id is the index plus one.
 */
#include "platform/desktop/RecordingProcessLauncher.h"

namespace platform {

int64_t RecordingProcessLauncher::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    launches.push_back(Launch { program, arguments, false });
    if (failStarts) {
        // A failed start takes a slot too, which keeps both vectors aligned: after one failure the
        // next success gets id 2.
        remaining.push_back(0);
        return 0;
    }
    remaining.push_back(runningPolls);
    return static_cast<int64_t>(remaining.size());
}

bool RecordingProcessLauncher::IsRunning(int64_t id)
{
    ++polls;
    if (id <= 0 || id > static_cast<int64_t>(remaining.size()))
        return false;
    int32_t& left = remaining[static_cast<size_t>(id - 1)];
    if (left <= 0)
        return false;
    // With runningPolls at 2, IsRunning gives true, true, then false.
    --left;
    return true;
}

void RecordingProcessLauncher::Detach(int64_t id)
{
    if (id > 0 && id <= static_cast<int64_t>(launches.size()))
        launches[static_cast<size_t>(id - 1)].detached = true;
}

} // namespace platform
