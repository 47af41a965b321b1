#pragma once

#include <string>

namespace testing_support {

// Input files kept in tests/fixtures/ (inputs that once broke a reader).
// Full path of one of them.
std::string FixturePath(const std::string& name);
// Its bytes; a missing fixture fails the calling test.
std::string ReadFixture(const std::string& name);

} // namespace testing_support
