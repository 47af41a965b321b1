#include "base/Log.h"

#include <log4cplus/consoleappender.h>
#include <log4cplus/fileappender.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace ph {

int32_t logVerbosity = 0;
const char* const logPattern = "%d{%H:%M:%S.%q} %-5p: %m%n";

namespace {

bool setUp = false;

std::string& LogFileName()
{
    // A local static exists from the first call on, even when that comes during static
    // initialization.
    static std::string name = "Log.log";
    return name;
}

void AddPatternAppender(log4cplus::Logger& root, log4cplus::SharedAppenderPtr appender, const char* name)
{
    appender->setName(LOG4CPLUS_TEXT(name));
    appender->setLayout(std::make_unique<log4cplus::PatternLayout>(LOG4CPLUS_TEXT(logPattern)));
    root.addAppender(appender);
}

void SetupLogging()
{
    log4cplus::Logger root = log4cplus::Logger::getRoot();
    // Emptied once, then written in append mode: when a second instance
    // empties the file again, this one's lines go to the new end instead of
    // overwriting the other's at the old offset.
    std::ofstream(LogFileName(), std::ios_base::trunc);
    log4cplus::SharedAppenderPtr file(
        new log4cplus::FileAppender(LOG4CPLUS_STRING_TO_TSTRING(LogFileName()), std::ios_base::app, true));
    AddPatternAppender(root, file, "FileLogger");
    // The debugger's output channel on Linux is stderr.
    log4cplus::SharedAppenderPtr debug(new log4cplus::ConsoleAppender(true, true));
    AddPatternAppender(root, debug, "Win32DebugLogger");

    root.forcedLog(log4cplus::INFO_LOG_LEVEL, LOG4CPLUS_TEXT("[Log started]"), nullptr, -1);
    setUp = true;
}

} // namespace

LogRecord::LogRecord(int32_t level)
    : level(level)
{
    if (!setUp)
        SetupLogging();
}

LogRecord::~LogRecord()
{
    if (!setUp)
        return;
    log4cplus::Logger::getRoot().forcedLog(
        LoggerLevelForLevel(level), LOG4CPLUS_STRING_TO_TSTRING(stream.str()), nullptr, -1);
}

void SetLogFileName(const std::string& name)
{
    // The file appender got its name at setup; a later change shows in GetLogFileName alone.
    LogFileName() = name;
}

const std::string& GetLogFileName()
{
    return LogFileName();
}

bool IsLoggingSetUp()
{
    return setUp;
}

int32_t LoggerLevelForLevel(int32_t level)
{
    static const int32_t table[5] = { log4cplus::ERROR_LOG_LEVEL, log4cplus::WARN_LOG_LEVEL, log4cplus::INFO_LOG_LEVEL,
        log4cplus::DEBUG_LOG_LEVEL, log4cplus::TRACE_LOG_LEVEL };
    return table[std::clamp<int32_t>(level, 0, 4)];
}

} // namespace ph
