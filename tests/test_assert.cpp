/*
 * Checks that JASS_ASSERT lets true conditions pass, aborts with the expression and place
 * otherwise, and evaluates its expression once.
 */
#include "JassAssert.h"

#include <gtest/gtest.h>

namespace {

int checkedHalf(int n) {
    JASS_ASSERT(n % 2 == 0);
    return n / 2;
}

TEST(JassAssertTest, PassesWhenTrue) {
    EXPECT_EQ(checkedHalf(8), 4);
    EXPECT_EQ(checkedHalf(0), 0);
}

TEST(JassAssertDeathTest, FailurePrintsExpressionAndPlace) {
    EXPECT_DEATH(checkedHalf(3), "Assertion failed: n % 2 == 0 \\(.*test_assert\\.cpp:[0-9]+\\)");
}

TEST(JassAssertDeathTest, EvaluatesExpressionOnce) {
    int calls = 0;
    auto count = [&] { return ++calls; };
    JASS_ASSERT(count() == 1);
    EXPECT_EQ(calls, 1);
    // The death test runs in a child process, so its increment never reaches this calls.
    EXPECT_DEATH(JASS_ASSERT(count() == 7), "count\\(\\) == 7");
}

} // namespace
