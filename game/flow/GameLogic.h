#pragma once
// The game scene's controller: publishes the scene-wide references, places the player, counts the
// survival time and runs the end of a game.

#include <cstdint>

#include "game/data/GameContext.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/prefs/ScoreRecord.h"

namespace ot {

class BaseProp;
class EffectRes;
class MemberManager;
class Player;
class PropManager;
class UIMain;

/// One per game scene, reachable through Instance(). There is no victory: a game runs until the
/// player dies (count-down, survival reward, game-over box) or the scene is left.
class GameLogic : public Behaviour, public GameContext {
public:
    Ref<ot::UIMain> UIMain;
    Ref<Player> player;
    Ref<Transform> playerInitPoint;
    Ref<Behaviour> subtitleMng;
    Ref<EffectRes> EffectResMng;
    Ref<Transform> RoleRoot;
    std::int32_t gamePassTime = 0;
    std::int32_t winGolds = 0;
    /// Shown in the game-over box when the game entered the score table (a hidden "新纪录!").
    Ref<GameObject> newRecordMark;
    /// Enemies the player killed, the gold the game earned (kills and the survival reward), the
    /// clock at the death, and whether the finished game entered the score table.
    std::int32_t killCount = 0;
    std::int32_t goldEarned = 0;
    std::int32_t survivedSeconds = 0;
    bool newRecord = false;

    /// The controller of the current game scene (null when none lives).
    static GameLogic* Instance() { return instance_.get(); }
    ot::Player* GetPlayer() const override { return player.get(); }
    PropManager* PropMng() const override { return propMng_.get(); }
    EffectRes* Effects() const override { return EffectResMng.get(); }
    Transform* RoleParent() const override { return RoleRoot.get(); }
    ot::UIMain* Hud() const override { return UIMain.get(); }
    MemberManager* memberMng() const { return memberMng_.get(); }
    void SetMemberMng(MemberManager* m);

    void OnPlayerDead() override;
    /// The player killed an enemy, which paid `gold`: counted for the score table.
    void OnEnemyKilled(std::int32_t gold) override;
    /// This game as the score table keeps it: the mode (endless when the scene has an endless
    /// mode), the clock at the death, kills, the wave or level reached and the gold earned.
    ScoreRecord ScoreOfGame() const;
    void OnGoldChanged() override;
    void OnBagLoaded() override;
    void OnPropCountChanged(BaseProp& prop) override;
    void OnPropPicked(BaseProp& prop) override;
    /// A point near the player that lies on the navigation mesh (up to 30 tries, else the
    /// player's own position), at the player's height.
    Vec3 GetPlayerRandomPoint(float mul);
    void InitPlayer();
    /// Spawns the initial members near the player (not part of the start-up).
    void InitMember();
    std::int32_t CalcGoldFormLiveTime() const { return gamePassTime / 10; }
    void LiveTimeCounter();
    void ClearLiveTimeAni();
    void ShowGameOverMsgBox();

    static void Reflect(TypeBuilder<GameLogic>& t);

    /// Seconds between clock steps while counting up, and while counting the clock down at death.
    static constexpr float kClockPeriod = 1.0f;
    static constexpr float kCountDownPeriod = 0.1f;
    static constexpr std::int32_t kCountDownStep = 10;
    static constexpr int kRandomPointTries = 30;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Ref<GameLogic> instance_;
    Ref<PropManager> propMng_;
    Ref<MemberManager> memberMng_;
};

}  // namespace ot
