#pragma once
// What a task answers on each tick.

namespace ot {

/// Running keeps the task in charge: the next tick resumes it instead of starting it again.
enum class TaskStatus { Success, Failure, Running };

inline const char* ToString(TaskStatus s) {
    switch (s) {
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Running:
            return "Running";
    }
    return "?";
}

}  // namespace ot
