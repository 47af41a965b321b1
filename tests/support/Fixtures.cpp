/*
 * Locates test input files and loads them through TempDir::Read, failing the test when nothing is
 * read.
 */
#include "support/Fixtures.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace testing_support {

std::string FixturePath(const std::string& name)
{
    // No separator is added, so the macro must end in one.
    return std::string(KESTIN_FIXTURES_DIR) + name;
}

std::string ReadFixture(const std::string& name)
{
    std::string bytes = TempDir::Read(FixturePath(name));
    EXPECT_FALSE(bytes.empty()) << "fixture missing: " << FixturePath(name);
    return bytes;
}

} // namespace testing_support
