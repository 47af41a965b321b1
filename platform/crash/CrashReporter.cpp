#include "platform/crash/CrashReporter.h"

#include <minizip/zip.h>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>

namespace platform {

namespace {

const char* const buildVersion = "Kestin engine, built " __DATE__ " " __TIME__;
const int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

// Fixed storage: nothing below is allocated once a crash has begun.
alignas(16) char altStack[256 * 1024];
char appName[256] = "Kestin";
char report[16384];
size_t reportLength = 0;
char terminateMessage[512];
char chunk[64 * 1024];
void* frames[64];

CrashPreErrorHandler preErrorHandler = nullptr;
void* preErrorParam = nullptr;
unsigned watchdogSeconds = 10;
long localOffsetSeconds = 0;
CrashTime crashTime;
bool installed = false;
std::atomic<bool> handling { false };
volatile sig_atomic_t activeSignal = SIGABRT;

// Appends to a fixed buffer, silently cut at its end.
struct TextBuffer {
    char* data;
    size_t capacity;
    size_t length = 0;

    void Add(const char* text)
    {
        while (*text && length + 1 < capacity)
            data[length++] = *text++;
        data[length] = 0;
    }
    void AddDecimal(long long value, int width = 0)
    {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n < width)
            digits[n++] = '0';
        if (negative)
            digits[n++] = '-';
        char text[24];
        for (int i = 0; i < n; ++i)
            text[i] = digits[n - 1 - i];
        text[n] = 0;
        Add(text);
    }
    // Always the full 64 bits, zero-filled.
    void AddAddress(uintptr_t value)
    {
        char text[19] = "0x";
        for (int i = 0; i < 16; ++i)
            text[2 + i] = "0123456789abcdef"[(static_cast<uint64_t>(value) >> (60 - 4 * i)) & 0xF];
        text[18] = 0;
        Add(text);
    }
};

// "HH:MM:SS" of the time.
void AddClock(TextBuffer& text, const CrashTime& time)
{
    text.AddDecimal(time.hour, 2);
    text.Add(":");
    text.AddDecimal(time.minute, 2);
    text.Add(":");
    text.AddDecimal(time.second, 2);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Civil date from a count of days since 1970-01-01.
void CivilFromDays(long long days, int* year, int* month, int* day)
{
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int>(yoe + era * 400 + (m <= 2));
    *month = static_cast<int>(m - 1);
    *day = static_cast<int>(d);
}

// Local time from the offset measured at install, without locale locks.
void MeasureCrashTime()
{
    long long t = static_cast<long long>(::time(nullptr)) + localOffsetSeconds;
    long long days = t / 86400;
    long long seconds = t % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    CivilFromDays(days, &crashTime.year, &crashTime.month, &crashTime.day);
    crashTime.hour = static_cast<int>(seconds / 3600);
    crashTime.minute = static_cast<int>(seconds / 60 % 60);
    crashTime.second = static_cast<int>(seconds % 60);
}

void WriteAll(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

// reason is written as given; faultAddress only for signals that carry one.
void ComposeReport(const char* reason, const void* faultAddress, bool hasAddress)
{
    TextBuffer text { report, sizeof(report) };
    text.Add(appName);
    text.Add(" crashed\nReason: ");
    text.Add(reason);
    if (hasAddress) {
        text.Add(", fault address ");
        text.AddAddress(reinterpret_cast<uintptr_t>(faultAddress));
    }
    text.Add("\nTime: ");
    text.AddDecimal(crashTime.year, 4);
    text.Add("-");
    text.AddDecimal(crashTime.month + 1, 2);
    text.Add("-");
    text.AddDecimal(crashTime.day, 2);
    text.Add(" ");
    AddClock(text, crashTime);
    text.Add("\nVersion: ");
    text.Add(buildVersion);
    text.Add("\nBacktrace:\n");
    const int count = ::backtrace(frames, sizeof(frames) / sizeof(frames[0]));
    for (int i = 0; i < count; ++i) {
        text.Add("  ");
        text.AddAddress(reinterpret_cast<uintptr_t>(frames[i]));
        text.Add("\n");
    }
    reportLength = text.length;
}

[[noreturn]] void ReRaise(int sig)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Report first, then the archive through the pre-error handler.
void HandleCrash(const char* reason, const void* faultAddress, bool hasAddress)
{
    if (watchdogSeconds > 0)
        ::alarm(watchdogSeconds);
    MeasureCrashTime();
    ComposeReport(reason, faultAddress, hasAddress);
    WriteAll(STDERR_FILENO, report, reportLength);
    if (preErrorHandler)
        preErrorHandler(preErrorParam);
    ::alarm(0);
}

void OnFatalSignal(int sig, siginfo_t* info, void*)
{
    if (handling.exchange(true))
        ReRaise(sig);
    activeSignal = sig;
    char reason[64];
    TextBuffer text { reason, sizeof(reason) };
    text.Add("signal ");
    text.AddDecimal(sig);
    text.Add(" (");
    text.Add(SignalName(sig));
    text.Add(")");
    const bool hasAddress = sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE;
    HandleCrash(reason, info ? info->si_addr : nullptr, hasAddress);
    ReRaise(sig);
}

void OnWatchdog(int)
{
    if (!handling.load())
        return;
    const char message[] = "crash handler timed out\n";
    WriteAll(STDERR_FILENO, message, sizeof(message) - 1);
    ReRaise(activeSignal);
}

// minizip over raw descriptors: no stdio, and creation never replaces or
// follows anything already at the path.
struct RawArchive {
    int fd = -1;
    int openErrno = 0;
    bool failed = false;
} rawArchive;

voidpf OpenRaw(voidpf, const void* filename, int mode)
{
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        flags |= O_CREAT | O_EXCL;
    rawArchive.failed = false;
    rawArchive.fd = ::open(static_cast<const char*>(filename), flags, 0644);
    rawArchive.openErrno = rawArchive.fd < 0 ? errno : 0;
    return rawArchive.fd < 0 ? nullptr : &rawArchive;
}

uLong ReadRaw(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* file = static_cast<RawArchive*>(stream);
    uLong done = 0;
    while (done < size) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            file->failed = true;
        if (n <= 0)
            break;
        done += static_cast<uLong>(n);
    }
    return done;
}

uLong WriteRaw(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* file = static_cast<RawArchive*>(stream);
    uLong done = 0;
    while (done < size) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            file->failed = true;
            break;
        }
        done += static_cast<uLong>(n);
    }
    return done;
}

ZPOS64_T TellRaw(voidpf, voidpf stream)
{
    off_t at = ::lseek(static_cast<RawArchive*>(stream)->fd, 0, SEEK_CUR);
    return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long SeekRaw(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    int whence = origin == ZLIB_FILEFUNC_SEEK_CUR ? SEEK_CUR : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END : SEEK_SET;
    return ::lseek(static_cast<RawArchive*>(stream)->fd, static_cast<off_t>(offset), whence) < 0 ? -1 : 0;
}

int CloseRaw(voidpf, voidpf stream)
{
    auto* file = static_cast<RawArchive*>(stream);
    int result = ::close(file->fd);
    file->fd = -1;
    return result;
}

int ErrorRaw(voidpf, voidpf stream)
{
    return static_cast<RawArchive*>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def RawFunctions()
{
    zlib_filefunc64_def functions;
    functions.zopen64_file = OpenRaw;
    functions.zread_file = ReadRaw;
    functions.zwrite_file = WriteRaw;
    functions.ztell64_file = TellRaw;
    functions.zseek64_file = SeekRaw;
    functions.zclose_file = CloseRaw;
    functions.zerror_file = ErrorRaw;
    functions.opaque = nullptr;
    return functions;
}

zip_fileinfo InfoFor(const CrashTime& time)
{
    zip_fileinfo info;
    std::memset(&info, 0, sizeof(info));
    info.tmz_date.tm_sec = static_cast<uInt>(time.second);
    info.tmz_date.tm_min = static_cast<uInt>(time.minute);
    info.tmz_date.tm_hour = static_cast<uInt>(time.hour);
    info.tmz_date.tm_mday = static_cast<uInt>(time.day);
    info.tmz_date.tm_mon = static_cast<uInt>(time.month);
    info.tmz_date.tm_year = static_cast<uInt>(time.year);
    return info;
}

// Forks the archive writer (below); without one the handler writes itself.
void StartArchiveWriter();

} // namespace

void SetCrashAppName(const std::string& name)
{
    TextBuffer text { appName, sizeof(appName) };
    text.Add(name.c_str());
}

void SetCrashPreErrorHandler(CrashPreErrorHandler handler, void* param)
{
    preErrorHandler = handler;
    preErrorParam = param;
}

void SetCrashWatchdogSeconds(unsigned seconds)
{
    watchdogSeconds = seconds;
}

void InstallCrashHandlers()
{
    if (installed)
        return;
    installed = true;

    // Warm up what the handler calls: backtrace loads its unwinder on first
    // use, and the local-time offset needs the time-zone data.
    ::backtrace(frames, 2);
    ::tzset();
    time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local))
        localOffsetSeconds = local.tm_gmtoff;
    MeasureCrashTime();

    stack_t stack;
    std::memset(&stack, 0, sizeof(stack));
    stack.ss_sp = altStack;
    stack.ss_size = sizeof(altStack);
    ::sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : fatalSignals)
        ::sigaction(sig, &action, nullptr);

    struct sigaction watchdog;
    std::memset(&watchdog, 0, sizeof(watchdog));
    watchdog.sa_handler = OnWatchdog;
    watchdog.sa_flags = SA_ONSTACK;
    sigemptyset(&watchdog.sa_mask);
    ::sigaction(SIGALRM, &watchdog, nullptr);

    StartArchiveWriter();
}

void CallTerminateFilter()
{
    if (!handling.exchange(true)) {
        activeSignal = SIGABRT;
        TextBuffer text { terminateMessage, sizeof(terminateMessage) };
        text.Add("std::terminate");
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                text.Add(" (uncaught exception: ");
                text.Add(error.what());
                text.Add(")");
            } catch (...) {
                text.Add(" (uncaught exception of unknown type)");
            }
        }
        HandleCrash(terminateMessage, nullptr, false);
    }
    ReRaise(SIGABRT);
}

const CrashTime& CrashLocalTime()
{
    return crashTime;
}

namespace {

SnapshotResult SaveSnapshotHere(const char* path)
{
    zlib_filefunc64_def functions = RawFunctions();
    zipFile zip = zipOpen2_64(path, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return rawArchive.openErrno == EEXIST ? SnapshotResult::Exists : SnapshotResult::Failed;
    zip_fileinfo info = InfoFor(crashTime);
    bool ok = zipOpenNewFileInZip(
                  zip, "report.txt", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
        == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, report, static_cast<unsigned>(reportLength)) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok ? SnapshotResult::Saved : SnapshotResult::Failed;
}

bool AddFileHere(const char* archivePath, const char* entryName, const char* filePath, const CrashTime& time)
{
    zlib_filefunc64_def functions = RawFunctions();
    zipFile zip = zipOpen2_64(archivePath, APPEND_STATUS_ADDINZIP, nullptr, &functions);
    if (!zip)
        return false;
    zip_fileinfo info = InfoFor(time);
    bool ok
        = zipOpenNewFileInZip(zip, entryName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
        == ZIP_OK;
    if (ok) {
        int fd = ::open(filePath, O_RDONLY | O_CLOEXEC);
        while (fd >= 0 && ok) {
            ssize_t n = ::read(fd, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            ok = zipWriteInFileInZip(zip, chunk, static_cast<unsigned>(n)) == ZIP_OK;
        }
        if (fd >= 0)
            ::close(fd);
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok;
}

// The archive writer: a process forked when the handlers are installed,
// with a heap of its own. minizip and zlib allocate, and a crash inside
// malloc leaves the crashed process's heap locked, so the handler hands the
// archive work to it through shared memory and a socket, and waits.
struct ArchiveRequest {
    enum Kind : int { Snapshot = 1, AddFile = 2 };
    int kind;
    char path[4096];
    char entryName[64];
    char filePath[4096];
    CrashTime time;
    char reportText[sizeof(report)];
    size_t reportLength;
    int result;
};

ArchiveRequest* request = nullptr;
int writerSocket = -1;

void ServeArchiveRequests(int socket)
{
    for (;;) {
        char byte = 0;
        ssize_t n = ::recv(socket, &byte, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(0);
        if (request->kind == ArchiveRequest::Snapshot) {
            std::memcpy(report, request->reportText, sizeof(report));
            reportLength = request->reportLength;
            crashTime = request->time;
            request->result = static_cast<int>(SaveSnapshotHere(request->path));
        } else {
            request->result = AddFileHere(request->path, request->entryName, request->filePath, request->time) ? 1 : 0;
        }
        while (::send(socket, &byte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) { }
    }
}

void StartArchiveWriter()
{
    void* shared = ::mmap(nullptr, sizeof(ArchiveRequest), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return;
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        ::munmap(shared, sizeof(ArchiveRequest));
        return;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(sockets[0]);
        ::close(sockets[1]);
        ::munmap(shared, sizeof(ArchiveRequest));
        return;
    }
    request = static_cast<ArchiveRequest*>(shared);
    if (pid == 0) {
        // Nothing of the game's: no signals of its own, no output streams
        // that a parent (a terminal, a test runner) waits on.
        for (int sig : fatalSignals)
            ::signal(sig, SIG_DFL);
        ::signal(SIGALRM, SIG_DFL);
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGTERM, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::close(sockets[0]);
        ServeArchiveRequests(sockets[1]);
        ::_exit(0);
    }
    ::close(sockets[1]);
    writerSocket = sockets[0];
}

// True when the writer carried the request out; false when there is none
// (or it went away), and the caller does the work itself.
bool AskArchiveWriter()
{
    if (writerSocket < 0 || !request)
        return false;
    char byte = 1;
    ssize_t sent;
    while ((sent = ::send(writerSocket, &byte, 1, MSG_NOSIGNAL)) < 0 && errno == EINTR) { }
    if (sent != 1)
        return false;
    ssize_t got;
    while ((got = ::recv(writerSocket, &byte, 1, 0)) < 0 && errno == EINTR) { }
    return got == 1;
}

bool CopyText(char* target, size_t capacity, const char* text)
{
    const size_t length = std::strlen(text);
    if (length >= capacity)
        return false;
    std::memcpy(target, text, length + 1);
    return true;
}

} // namespace

SnapshotResult SaveCrashSnapshot(const char* path)
{
    if (request && CopyText(request->path, sizeof(request->path), path)) {
        request->kind = ArchiveRequest::Snapshot;
        std::memcpy(request->reportText, report, sizeof(report));
        request->reportLength = reportLength;
        request->time = crashTime;
        if (AskArchiveWriter())
            return static_cast<SnapshotResult>(request->result);
    }
    return SaveSnapshotHere(path);
}

bool AddFileToCrashArchive(const char* archivePath, const char* entryName, const char* filePath, const CrashTime& time)
{
    if (request && CopyText(request->path, sizeof(request->path), archivePath)
        && CopyText(request->entryName, sizeof(request->entryName), entryName)
        && CopyText(request->filePath, sizeof(request->filePath), filePath)) {
        request->kind = ArchiveRequest::AddFile;
        request->time = time;
        if (AskArchiveWriter())
            return request->result == 1;
    }
    return AddFileHere(archivePath, entryName, filePath, time);
}

void WriteCrashLogLine(const char* logPath, const char* level, const char* text, const char* subject)
{
    static char line[8192];
    TextBuffer buffer { line, sizeof(line) };
    AddClock(buffer, crashTime);
    buffer.Add(".000 ");
    buffer.Add(level);
    for (size_t pad = std::strlen(level); pad < 5; ++pad)
        buffer.Add(" ");
    buffer.Add(": ");
    buffer.Add(text);
    buffer.Add(subject);
    buffer.Add("\n");
    const int fd = logPath && *logPath ? ::open(logPath, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (fd >= 0) {
        WriteAll(fd, line, buffer.length);
        ::close(fd);
    }
    WriteAll(STDERR_FILENO, line, buffer.length);
}

} // namespace platform
