// The ad settings file and the factory: values read, mistakes reported by place (never by value,
// the identifier being secret), the shipped file, and which service each setting makes.
#include <gtest/gtest.h>

#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// These tests feed text to AdSettings::Parse, load the shipped file with AdSettings::Load and pass
// service names to AdService::Create, then compare the results with what reached the log. The log
// is shared, so the table loops reset it before each row; otherwise one row's error would count
// against the next. The factory test also replaces the process-wide service, which is why TearDown
// installs null before the base class tears down.
class AdSettingsTest : public EngineTest {
protected:
    void TearDown() override {
        AdService::Install(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(AdSettingsTest, reads_every_value_and_reports_mistakes_by_place_without_their_value) {
    struct Case {
        const char* text;
        AdSettings expected;
        const char* logged;  // nullptr: nothing at warning level or above
    };
    // Members fall back one at a time: the numeric service becomes "local" while the valid gameId
    // beside it is kept. Text that breaks off after gameId gives the defaults for both, so nothing
    // half read survives.
    const Case cases[] = {
        {R"({"service": "none", "gameId": "g-123", "extra": 1})", {"none", "g-123"}, nullptr},
        {R"({"gameId": "g-123"})", {"local", "g-123"}, nullptr},
        {R"({"service": "none", "gameId": 99887766})", {"none", ""}, "t.json: /gameId"},
        {R"({"service": 7, "gameId": "g-123"})", {"local", "g-123"}, "t.json: /service"},
        {R"(["g-123"])", {"local", ""}, "must be an object"},
        {R"({"gameId": "g-123",)", {"local", ""}, "t.json:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Log::Reset();
        const AdSettings s = AdSettings::Parse(c.text, "t.json");
        EXPECT_EQ(s.service, c.expected.service);
        EXPECT_EQ(s.gameId, c.expected.gameId);
        if (c.logged == nullptr) {
            EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(Log::Contains(c.logged, LogLevel::Error));
        }
        EXPECT_EQ(Log::CountContaining("99887766"), 0u);
        EXPECT_EQ(Log::CountContaining("g-123"), 0u);
    }
}

TEST_F(AdSettingsTest, the_shipped_settings_name_the_local_service_and_an_identifier) {
    const AdSettings s = AdSettings::Load();
    EXPECT_EQ(s.service, "local");
    EXPECT_FALSE(s.gameId.empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0u);
}

TEST_F(AdSettingsTest, the_factory_makes_the_service_the_settings_name) {
    struct Case {
        const char* service;
        bool supported;
        bool logged;
    };
    // An unknown name such as "cloud" still yields a service object, unsupported like "none", but
    // with an error logged.
    for (const Case& c : {Case{"local", true, false}, Case{"none", false, false}, Case{"cloud", false, true}}) {
        SCOPED_TRACE(c.service);
        Log::Reset();
        const auto service = AdService::Create({c.service, "g"});
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->isSupported(), c.supported);
        EXPECT_EQ(Log::Contains("unknown service", LogLevel::Error), c.logged);
    }
    // The process-wide service comes from the shipped settings until one is installed.
    EXPECT_TRUE(AdService::Current().isSupported());
    // Current() has already been used above, so this shows that a later install still takes over.
    AdService::Install(AdService::Create({"none", ""}));
    EXPECT_FALSE(AdService::Current().isSupported());
}

}  // namespace
}  // namespace ot::test
