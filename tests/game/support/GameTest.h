#pragma once
// Fixture for game tests: a running engine, every game type registered, and a fresh preference
// store on a real SQLite file in a temporary folder (the saved record starts as on a first start).

#include "game/data/GlobalConfig.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/EngineTest.h"

namespace ot::test {

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Closes and reopens the store file, as a new start of the game would.
    void ReopenStore();
    std::filesystem::path storeFile() const { return SqlitePreferenceStore::FileIn(dataDir_.path()); }

    TempDir dataDir_;
};

}  // namespace ot::test
