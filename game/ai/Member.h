#pragma once
// A survivor on the player's side: follows and fights through its tree.

#include "game/ai/AIAgent.h"

namespace ot {

class BehaviorTreeRunner;
class Player;

/// Writes the player into its tree ("PlayerObj") every time it is switched on or off.
class Member : public AIAgent {
public:
    bool StartOnAwake = true;
    Ref<ot::Player> Player;

    void SetActive(bool b) override;
    BehaviorTreeRunner* BTree() const { return behaviorTree.get(); }

    static void Reflect(TypeBuilder<Member>& t);

protected:
    void Start() override;
};

}  // namespace ot
