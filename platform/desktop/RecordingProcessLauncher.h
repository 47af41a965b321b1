#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/ProcessLauncher.h"

namespace platform {

// A launcher that starts nothing: it records every start and reports each
// process running for a set number of polls.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    struct Launch {
        std::string program;
        std::vector<std::string> arguments;
        bool detached = false;
    };

    int64_t Start(const std::string& program, const std::vector<std::string>& arguments) override;
    bool IsRunning(int64_t id) override;
    void Detach(int64_t id) override;

    const std::vector<Launch>& Launches() const { return launches; }
    // How many IsRunning calls report a process running before it ends.
    void SetRunningPolls(int32_t value) { runningPolls = value; }
    // Makes every later start fail.
    void SetFailStarts(bool value) { failStarts = value; }
    int32_t GetPollCount() const { return polls; }

private:
    std::vector<Launch> launches;
    std::vector<int32_t> remaining;
    int32_t runningPolls = 0;
    int32_t polls = 0;
    bool failStarts = false;
};

} // namespace platform
