#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Collects every line the root logger receives while it lives, as
// "LEVEL: message" (no time), so tests can check exact log lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    const std::vector<std::string>& Lines() const;
    // True when some line equals "LEVEL: message".
    bool Has(const std::string& line) const;
    // True when some line contains the text.
    bool Contains(const std::string& text) const;
    // Index of the first line containing the text, -1 when none.
    int Find(const std::string& text) const;
    // How many lines start with the prefix ("LEVEL: text").
    int CountStartingWith(const std::string& prefix) const;
    void Clear();

private:
    struct Impl;
    Impl* impl;
};

} // namespace testing_support
