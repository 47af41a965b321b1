#pragma once

#include <string>

// The debugger channel: a tracer attached to the process, and its output
// (stderr on Linux).
namespace platform {

// True when /proc/self/status names a tracer (TracerPid other than 0).
bool IsDebuggerAttached();
// Writes the text to stderr as it is.
void WriteDebuggerOutput(const std::string& text);

} // namespace platform
