// The clock's text: minutes without whole hours and seconds, two digits each.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/ui/Tools.h"

namespace ot::test {
namespace {

TEST(ToolsTest, time_format_writes_minutes_within_the_hour_and_seconds_with_two_digits) {
    const struct {
        std::int32_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},    {59, "00:59"},   {60, "01:00"}, {75, "01:15"},        {3599, "59:59"},
        {3600, "00:00"}, {3725, "02:05"}, {-5, "00:00"}, {INT32_MAX, "14:07"}, {INT32_MIN, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tools::GetTimeFormat(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace ot::test
