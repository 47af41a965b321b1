#include "framework/console/ConsoleAppender.h"

#include "framework/console/Console.h"

#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

namespace {

// The sink on the root logger, empty when none is attached. At namespace
// scope, so it outlives the console owner that empties it at exit.
log4cplus::SharedAppenderPtr attachedSink;

log4cplus::SharedAppenderPtr& AttachedSink()
{
    return attachedSink;
}

} // namespace

ConsoleAppender::ConsoleAppender(wf::Console* console)
    : console(console)
{
}

ConsoleAppender::~ConsoleAppender()
{
    destructorImpl();
}

void ConsoleAppender::close()
{
    closed = true;
    console = nullptr;
}

void ConsoleAppender::append(const log4cplus::spi::InternalLoggingEvent& event)
{
    if (console)
        console->Print(LOG4CPLUS_TSTRING_TO_STRING(event.getMessage()));
}

void ConsoleAppender::AddToRootLogger(wf::Console* console)
{
    RemoveFromRootLogger();
    log4cplus::SharedAppenderPtr sink(new ConsoleAppender(console));
    sink->setName(LOG4CPLUS_TEXT("consoleLogger"));
    log4cplus::Logger::getRoot().addAppender(sink);
    AttachedSink() = sink;
}

void ConsoleAppender::RemoveFromRootLogger()
{
    log4cplus::SharedAppenderPtr& sink = AttachedSink();
    if (!sink)
        return;
    log4cplus::Logger::getRoot().removeAppender(sink);
    // Whoever still holds the sink must not reach the console through it.
    sink->close();
    sink = log4cplus::SharedAppenderPtr();
}
