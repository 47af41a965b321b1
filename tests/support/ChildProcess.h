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
// One entry of a zip archive; empty and found false when the archive or the
// entry is missing or damaged.
std::string ReadZipEntry(const std::string& archive, const char* entry, bool* found);

} // namespace testing_support
