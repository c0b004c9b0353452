#pragma once
// Writes a line to the engine's log ("Log" in tree files), then succeeds.

#include "platform/bt/Action.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Inputs "text" and "logError" (default false: an info line).
class LogMessage : public Action {
public:
    SharedString text;
    SharedBool logError = false;

    LogMessage() = default;
    static void Reflect(TaskBuilder& t) { t.Input("text", &LogMessage::text).Input("logError", &LogMessage::logError); }

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
