/*
 * Checks strlcpy: it copies at most size - 1 characters, ends the copy within size bytes, and
 * returns the full source length whatever was cut.
 */
#include "platform/Strlcpy.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(StrlcpyTest, CopiesWhatFitsAndAlwaysEndsTheCopy) {
    struct Case {
        const char* source;
        size_t size;
        std::string copy;
    };
    // "folder" has 6 characters. With size 7 the whole word and its terminator fit, size 6 drops
    // the last letter, and size 1 leaves only the terminator.
    const Case cases[] = {
        {"folder", 16, "folder"}, {"folder", 7, "folder"}, {"folder", 6, "folde"},
        {"folder", 1, ""},        {"", 4, ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Filling with 'z' shows whether the byte at index size was written.
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(strlcpy(buffer, c.source, c.size), std::strlen(c.source)) << c.size;
        EXPECT_EQ(std::string(buffer), c.copy) << c.size;
        EXPECT_EQ(buffer[c.size], 'z') << "wrote past the size";
    }
}

TEST(StrlcpyTest, SizeZeroWritesNothing) {
    char buffer[2] = {'z', 'z'};
    // Size 0 leaves no room even for the terminator, but the return value is still the source
    // length of 11.
    EXPECT_EQ(strlcpy(buffer, "long source", 0), 11u);
    EXPECT_EQ(buffer[0], 'z');
}

} // namespace
