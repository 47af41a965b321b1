#include "game/app/CrashReporting.h"

#include "base/FileSystem.h"
#include "base/Log.h"
#include "platform/crash/CrashReporter.h"

#include <climits>
#include <exception>

namespace {

ph::string& ReportFolder()
{
    static ph::string folder;
    return folder;
}

ph::string& ArchiveBase()
{
    static ph::string base;
    return base;
}

ph::string& ArchivePath()
{
    static ph::string path;
    return path;
}

bool setUp = false;
int archiveNumber = 0;
// Names tried during a crash are built here, without allocating.
char crashPath[PATH_MAX + 32];
// Numbers tried past the chosen one when a file appeared there since set-up.
const int archiveAttempts = 100;

ph::string PathForNumber(int number)
{
    return ArchiveBase() + std::to_string(number) + ".zip";
}

bool FormatCrashPath(int number)
{
    const ph::string& base = ArchiveBase();
    if (base.size() + 16 > sizeof(crashPath))
        return false;
    size_t at = base.copy(crashPath, base.size());
    char digits[12];
    int n = 0;
    unsigned value = static_cast<unsigned>(number);
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n > 0)
        crashPath[at++] = digits[--n];
    const char suffix[] = ".zip";
    for (char c : suffix)
        crashPath[at++] = c;
    return true;
}

void PreErrorHandler(void*)
{
    SaveCrashArchive();
}

} // namespace

void SetupCrashReporting(const ph::string& folder, const ph::string& applicationName)
{
    ReportFolder() = folder;
    if (setUp)
        return;
    setUp = true;

    ArchiveBase() = folder + "memory.dmp";
    archiveNumber = 0;
    ArchivePath() = PathForNumber(archiveNumber);
    while (ph::FileSystem::Instance()->Exists(ArchivePath(), true))
        ArchivePath() = PathForNumber(++archiveNumber);

    platform::SetCrashAppName(applicationName);
    platform::SetCrashPreErrorHandler(PreErrorHandler, nullptr);
    platform::InstallCrashHandlers();
    std::set_terminate(platform::CallTerminateFilter);
}

void SaveCrashArchive()
{
    // The snapshot is made exclusively: a file that appeared at the chosen
    // name since start-up is never touched, the next number is taken.
    platform::SnapshotResult result = platform::SnapshotResult::Failed;
    for (int i = 0; i < archiveAttempts; ++i) {
        if (!FormatCrashPath(archiveNumber + i))
            break;
        result = platform::SaveCrashSnapshot(crashPath);
        if (result != platform::SnapshotResult::Exists)
            break;
    }
    // The logger allocates: inside a crash the lines are written directly.
    const char* logPath = ph::GetLogFileName().c_str();
    if (result != platform::SnapshotResult::Saved) {
        if (ph::logVerbosity >= 0)
            platform::WriteCrashLogLine(logPath, "ERROR", "crash snapshot failed ", ArchivePath().c_str());
        return;
    }
    platform::AddFileToCrashArchive(crashPath, "log.txt", logPath, platform::CrashLocalTime());
    if (ph::logVerbosity >= 2)
        platform::WriteCrashLogLine(logPath, "INFO", "crash snapshot saved ", crashPath);
}

const ph::string& GetCrashArchivePath()
{
    return ArchivePath();
}
