/*
 * Hooks an appender into the log4cplus root logger for the object's lifetime and searches the
 * lines it gathers. The queries read the appender's own list, so they see what was logged since
 * construction or the last Clear.
 */
#include "support/LogCapture.h"

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>

namespace testing_support {

namespace {

class CaptureAppender : public log4cplus::Appender {
public:
    std::vector<std::string> lines;
    // log4cplus wants this call in the derived destructor, as it reaches the virtual close(),
    // which the base destructor could no longer dispatch here.
    ~CaptureAppender() override { destructorImpl(); }
    void close() override { }

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        // No layout is applied: an INFO event with the message "ready" is kept as "INFO: ready".
        lines.push_back(log4cplus::getLogLevelManager().toString(event.getLogLevel()) + ": " + event.getMessage());
    }
};

} // namespace

struct LogCapture::Impl {
    log4cplus::SharedAppenderPtr appender;
    // The same object as appender, with its concrete type so lines can be reached; the shared
    // pointer owns it.
    CaptureAppender* raw = nullptr;
};

LogCapture::LogCapture()
    : impl(new Impl)
{
    impl->raw = new CaptureAppender;
    impl->appender = log4cplus::SharedAppenderPtr(impl->raw);
    impl->appender->setName(LOG4CPLUS_TEXT("TestCapture"));
    log4cplus::Logger::getRoot().addAppender(impl->appender);
}

LogCapture::~LogCapture()
{
    // The logger holds its own reference, so without this the appender would go on collecting
    // after impl is deleted.
    log4cplus::Logger::getRoot().removeAppender(impl->appender);
    delete impl;
}

const std::vector<std::string>& LogCapture::Lines() const
{
    return impl->raw->lines;
}

bool LogCapture::Has(const std::string& line) const
{
    const auto& l = Lines();
    return std::find(l.begin(), l.end(), line) != l.end();
}

bool LogCapture::Contains(const std::string& text) const
{
    return Find(text) >= 0;
}

int LogCapture::CountStartingWith(const std::string& prefix) const
{
    int count = 0;
    // rfind from position 0 can match only at the start of the line; an empty prefix counts every
    // line.
    for (const std::string& line : Lines())
        if (line.rfind(prefix, 0) == 0)
            ++count;
    return count;
}

int LogCapture::Find(const std::string& text) const
{
    const auto& l = Lines();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

void LogCapture::Clear()
{
    impl->raw->lines.clear();
}

} // namespace testing_support
