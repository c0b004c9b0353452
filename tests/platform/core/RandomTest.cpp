// The seedable random source.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace ot {
namespace {

TEST(RandomTest, whole_number_draws_include_min_exclude_max_and_collapse_when_equal) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(10, 20));
    // The seed is fixed, so the outcome repeats from run to run. The set is sorted, so its first
    // and last elements are the smallest and largest draws.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 10);
    EXPECT_EQ(*seen.rbegin(), 19);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range also gives min back instead of failing.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
    // The width of this range is 2^32 - 1, which does not fit a signed 32-bit int.
    const int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, float_draws_stay_within_both_ends) {
    Random::InitState(8);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(-0.2f, 0.2f);
        ASSERT_GE(f, -0.2f);
        ASSERT_LE(f, 0.2f);
        const Vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, a_seed_gives_the_same_sequence) {
    Random::InitState(99);
    const int a = Random::Range(0, 1000000);
    const float b = Random::value();
    Random::InitState(99);
    // Both kinds of draw are repeated in the same order, since each one moves the sequence on.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

}  // namespace
}  // namespace ot
