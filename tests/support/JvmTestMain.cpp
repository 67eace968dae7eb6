// main of the binding test programs: one JVM for the whole process; death
// tests re-run the program (and so make their own JVM) in the child.

#include <gtest/gtest.h>

#include "support/Jvm.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new scandor::test::JvmEnvironment);
    return RUN_ALL_TESTS();
}
