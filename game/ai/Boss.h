#pragma once
// The zombie boss: keeps near where it started.

#include "game/ai/AIAgent.h"

namespace ot {

/// Writes its start point (at height 0) into its tree as "ActiveAreaCenter".
class Boss : public AIAgent {
public:
    void SetActiveAreaCenter();

protected:
    void Start() override;
};

}  // namespace ot
