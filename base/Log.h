#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace ph {

// The verbosity gate: a line of level L is composed only when
// logVerbosity >= L. Levels: 0 error, 1 warning, 2 info, 3 debug, 4 trace.
extern int32_t logVerbosity;

// One log line being composed; hands the line to the root logger when it
// goes out of scope. The first record of the process sets logging up.
class LogRecord {
public:
    explicit LogRecord(int32_t level = 0);
    LogRecord(const LogRecord&) = delete;
    LogRecord& operator=(const LogRecord&) = delete;
    ~LogRecord();

    std::ostringstream stream;
    int32_t level;
};

// Log file
// Replaces the log file name; only effective before the first line.
void SetLogFileName(const std::string& name);
const std::string& GetLogFileName();
bool IsLoggingSetUp();

// Maps a level (clamped to 0..4) to the logger's level value.
int32_t LoggerLevelForLevel(int32_t level);

// The pattern every sink but the console uses.
extern const char* const logPattern;

} // namespace ph

// Composes and writes one line when the gate lets the level through.
#define PH_LOG(level_, message_)                                                                                       \
    do {                                                                                                               \
        if (::ph::logVerbosity >= (level_)) {                                                                          \
            ::ph::LogRecord phLogRecord_(level_);                                                                      \
            phLogRecord_.stream << message_;                                                                           \
        }                                                                                                              \
    } while (0)
