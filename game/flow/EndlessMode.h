#pragma once
// The endless scene's waves: ever larger waves of enemies from spawners round the town's edge.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class BehaviorTree;
class Role;

/// One per endless scene, beside the game controller (which keeps the clock, the gold and the end
/// of the game as in a story game). Wave k (EndlessWave) is dealt out over the spawners and its
/// enemies come out one per spawner every kSpawnPeriod while fewer than kMaxLivingEnemies live;
/// the rest wait at their spawners. A wave ends when all its enemies are dead; kRestSeconds later
/// the next one begins, announced by a red "第k波". Every third wave a survivor waits at the next
/// survivor point. The HUD's mission panel shows the wave, the enemies left and the time.
/// Fields: "spawners", "survivorPoints", "survivorPrefab", "meleeTree" (zombies, big zombies and
/// the boss), "rangedTree" (ninjas, thunder gods), "firstWaveDelay". The trees hunt the tree
/// variable "Target", which is the player from the moment an enemy comes out.
class EndlessMode : public Behaviour {
public:
    std::vector<Ref<Transform>> spawners;
    std::vector<Ref<Transform>> survivorPoints;
    Ref<GameObject> survivorPrefab;
    std::shared_ptr<BehaviorTree> meleeTree;
    std::shared_ptr<BehaviorTree> rangedTree;
    float firstWaveDelay = 3.0f;

    /// The endless mode of the current scene (null in a story game).
    static EndlessMode* Instance() { return instance_.get(); }

    /// The current wave (0 before the first).
    std::int32_t wave() const { return wave_; }
    /// Enemies of the current wave not yet dead: living plus waiting.
    std::int32_t enemiesLeft() const { return static_cast<std::int32_t>(living_.size()) + waiting_; }
    std::int32_t living() const { return static_cast<std::int32_t>(living_.size()); }
    std::int32_t waiting() const { return waiting_; }
    /// Between two waves (and before the first).
    bool resting() const { return resting_; }
    /// The enemies of the wave that have come out and live.
    const std::vector<Ref<Role>>& livingEnemies() const { return living_; }

    /// Begins wave k at once: deals its enemies out over the spawners and announces it.
    void StartWave(std::int32_t k);
    /// Lets waiting enemies out, forgets the dead, ends the wave when none is left (the
    /// "SpawnTick" timer runs it every kSpawnPeriod).
    void SpawnTick();
    /// The mission panel's lines: "第3波\n剩余敌人( 12 )\n生存时间( 01:35 )"; while resting the
    /// second line counts down to the next wave: "下一波( 7 )".
    std::string MissionText() const;

    static void Reflect(TypeBuilder<EndlessMode>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void EndWave();
    void ReleaseFrom(std::size_t spawner);
    void PlaceSurvivor();
    void RefreshPanel();

    static Ref<EndlessMode> instance_;
    std::int32_t wave_ = 0;
    std::int32_t waiting_ = 0;
    bool resting_ = true;
    double nextWaveAt_ = 0.0;
    std::size_t survivorsPlaced_ = 0;
    std::vector<std::vector<std::int32_t>> queues_;  // per spawner, the types still waiting there
    std::vector<Ref<Role>> living_;
};

}  // namespace ot
