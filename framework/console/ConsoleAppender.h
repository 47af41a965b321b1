#pragma once

#include <log4cplus/appender.h>

namespace wf {
class Console;
} // namespace wf

// The log sink "consoleLogger": copies the bare message of every log line
// into its console. Nothing it calls writes a log line (the sink's lock is
// held while it runs).
class ConsoleAppender : public log4cplus::Appender {
public:
    explicit ConsoleAppender(wf::Console* console);
    ~ConsoleAppender() override;

    // Marks the sink closed; later lines go nowhere.
    void close() override;

    // Root logger
    // Makes the sink for the console and adds it to the root logger.
    static void AddToRootLogger(wf::Console* console);
    // Takes the sink off the root logger and cuts its link to the console.
    static void RemoveFromRootLogger();

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override;

private:
    // Not retained: the console removes the sink before it dies.
    wf::Console* console;
};
