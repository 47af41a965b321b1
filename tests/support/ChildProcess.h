#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

// Waits for the child up to the timeout; a child still running then is
// killed and reaped, and the result is false. The wait status goes to status.
bool WaitForChild(pid_t pid, int seconds, int* status);
// The exit code of a wait status; -1000 - signal for a signalled child, -1000
// for anything else.
int ExitCode(int status);
// Runs the current test again, alone, in a new process of this program, for
// checks that need process-wide state as only a fresh start has it (a log
// not yet set up, no engine core). Returns the child's exit code; -1 when it
// could not be started or did not end in time, -2 inside such a child.
int RunCurrentTestInFreshProcess(int seconds);
// True inside a child started by RunCurrentTestInFreshProcess.
bool IsFreshProcess();
// One entry of a zip archive; empty and found false when the archive or the
// entry is missing or damaged.
std::string ReadZipEntry(const std::string& archive, const char* entry, bool* found);

} // namespace testing_support
