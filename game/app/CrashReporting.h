#pragma once

#include "base/String.h"

// Crash reports of the game: on a fatal signal or an uncaught exception the
// platform's crash reporter calls SaveCrashArchive, which writes
// "memory.dmp<N>.zip" in the report folder with the crash report and the log
// as "log.txt". N is the first number free at set-up.

// Stores the folder (ending in "/"); the first call also picks the archive
// number and installs the handlers, later calls only replace the folder.
void SetupCrashReporting(const ph::string& folder, const ph::string& applicationName);
// The pre-error handler: runs inside the crash handler.
void SaveCrashArchive();
// The archive a crash would write now.
const ph::string& GetCrashArchivePath();
