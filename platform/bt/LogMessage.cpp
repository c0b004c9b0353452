/*
 * Reads both inputs when ticked, so a changed variable affects the next line.
 */
#include "platform/bt/LogMessage.h"

#include "platform/core/Log.h"

namespace ot {

TaskStatus LogMessage::OnUpdate() {
    if (logError.Value()) {
        Log::Error(text.Value());
    } else {
        Log::Info(text.Value());
    }
    return TaskStatus::Success;
}

}  // namespace ot
