/*
 * Wraps the engine fixture with a preference store on disk, closed only after the engine fixture's
 * own teardown, and resets the global record before and after each test.
 */
#include "game/support/GameTest.h"

#include "game/GameTypes.h"

namespace ot::test {

void GameTest::SetUp() {
    EngineTest::SetUp();
    RegisterGameTypes();
    GlobalConfig::Reset();
    ReopenStore();
}

void GameTest::TearDown() {
    EngineTest::TearDown();
    GlobalConfig::Reset();
    Prefs::Install(nullptr);
}

void GameTest::ReopenStore() {
    Prefs::Install(nullptr);  // close the old connection first
    auto store = SqlitePreferenceStore::Open(storeFile());
    ASSERT_TRUE(store);
    Prefs::Install(std::move(store));
}

}  // namespace ot::test
