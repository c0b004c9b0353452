// Test entry point: logs are captured, not echoed (OT_TEST_LOG=1 echoes them), fixed seed, and
// every test starts in Chinese (a test that switches language cannot leak it into the next).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/i18n/Localization.h"

namespace {

class ChineseAtEveryStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ot::Localization::Get().SetLanguage("zh");
        ot::Localization::Get().ClearMisses();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* verbose = std::getenv("OT_TEST_LOG");
    ot::Log::SetEchoLevel(verbose != nullptr && verbose[0] == '1' ? ot::LogLevel::Debug : ot::LogLevel::Silent);
    ot::Random::InitState(12345);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ChineseAtEveryStart);
    return RUN_ALL_TESTS();
}
