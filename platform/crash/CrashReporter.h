#pragma once

#include <string>

// The crash reporter: fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT)
// and std::terminate are caught on an alternate stack. The handler writes a
// text report to stderr with write(), calls the pre-error handler (which saves
// the archive), then re-raises the signal so the exit status shows the crash.
// A watchdog alarm ends a handler that hangs the same way.
//
// Everything the handler touches is prepared before the crash: fixed buffers,
// the local-time offset, a warmed-up backtrace. minizip allocates, and a
// crash may stop inside the allocator with its lock held, so the archive is
// written by a process forked at installation (its own heap), which the
// handler asks through shared memory and a socket; without it the handler
// writes the archive itself.
namespace platform {

// Called on the failing thread, inside the handler, before the re-raise.
using CrashPreErrorHandler = void (*)(void* param);

// Local date and time of a crash; month 0..11, full year.
struct CrashTime {
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 1;
    int month = 0;
    int year = 1980;
};

enum class SnapshotResult { Saved, Exists, Failed };

// Set-up
// Name shown in the report; cut to fit its fixed buffer.
void SetCrashAppName(const std::string& name);
void SetCrashPreErrorHandler(CrashPreErrorHandler handler, void* param);
// Seconds a crash handler may take before the watchdog re-raises; 0 disables.
void SetCrashWatchdogSeconds(unsigned seconds);
// Installs the alternate stack and the signal handlers; again does nothing.
void InstallCrashHandlers();
// The process's terminate handler: reports, then ends with SIGABRT.
[[noreturn]] void CallTerminateFilter();

// During a crash
// Time of the crash being handled (the install time before any crash).
const CrashTime& CrashLocalTime();
// Creates the archive at path (exclusively, never through a link) holding the
// report as "report.txt". Exists when a file or link is already there.
SnapshotResult SaveCrashSnapshot(const char* path);
// Adds the file's bytes (read in fixed-size chunks) to an existing archive as
// a deflated entry; an unreadable file gives an empty entry. False when the
// archive cannot be opened or written.
bool AddFileToCrashArchive(const char* archivePath, const char* entryName, const char* filePath, const CrashTime& time);
// Appends "HH:MM:SS.000 LEVEL: text subject" (the log's pattern, at the crash
// time) to the log file and to stderr with write(): the logger allocates,
// and the crash may have stopped inside the allocator.
void WriteCrashLogLine(const char* logPath, const char* level, const char* text, const char* subject);

} // namespace platform
