#pragma once
// A holder that outlives scene loads, with a model template for the player.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

/// The first one created survives every scene load and is the Instance; a menu loaded again
/// brings its own copy, which removes itself so there is only ever one.
class UserData : public Behaviour {
public:
    static UserData* Instance() { return instance_.get(); }

    /// A model template, set in the layout. Nothing in the game's flow uses it.
    Ref<GameObject> TmpPlayerPrefab;

    GameObject* GetPlayerPrefab() const { return TmpPlayerPrefab.get(); }

    static void Reflect(TypeBuilder<UserData>& t);

protected:
    void Awake() override;

private:
    static Ref<UserData> instance_;
};

}  // namespace ot
