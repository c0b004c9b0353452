// Test entry point: logs are captured, not echoed (OT_TEST_LOG=1 echoes them), fixed seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* verbose = std::getenv("OT_TEST_LOG");
    ot::Log::SetEchoLevel(verbose != nullptr && verbose[0] == '1' ? ot::LogLevel::Debug : ot::LogLevel::Silent);
    ot::Random::InitState(12345);
    return RUN_ALL_TESTS();
}
