/*
 * Runs children in order and lets earlier conditionals interrupt a later running child. RunInOrder
 * keeps its place in current_ between ticks and calls CheckAborts before it resumes a running
 * child. An abort moves current_ back, and the changed answer is used without ticking that
 * conditional twice.
 */
#include "platform/bt/Composite.h"

#include "platform/bt/TaskRegistry.h"

namespace ot {

void Composite::Reflect(TaskBuilder& t) {
    t.Input("abortType", &Composite::abortType);
}

void Composite::OnStart() {
    current_ = 0;
    if (resumeChild_ != nullptr) return;  // the re-checked conditionals keep their answers
    for (Task* c : children()) c->hasStatus_ = false;
}

bool Composite::Recheck(std::size_t limit, std::size_t& position, TaskStatus& status) {
    for (std::size_t i = 0; i < limit && i < childCount(); ++i) {
        Task& c = ChildAt(i);
        // A conditional not reached since the last start has no earlier answer to compare with.
        if (c.kind() != TaskKind::Conditional || !c.hasStatus_) continue;
        const TaskStatus before = c.lastStatus_;
        const TaskStatus now = TickChild(c);
        if (now != before) {
            position = i;
            status = now;
            return true;
        }
    }
    return false;
}

void Composite::CheckAborts(bool& haveKnown, TaskStatus& known) {
    const std::size_t running = current_;
    for (std::size_t j = 0; j < running; ++j) {
        Task& c = ChildAt(j);
        // In a sequence, if child 0 goes from Success to Failure while child 2 runs, child 2 is
        // aborted, current_ becomes 0 and Failure ends the sequence.
        if (c.kind() == TaskKind::Conditional && CanAbortSelf() && c.hasStatus_) {
            const TaskStatus before = c.lastStatus_;
            const TaskStatus now = TickChild(c);
            if (now != before) {
                AbortChild(ChildAt(running));
                current_ = j;
                haveKnown = true;
                known = now;
                return;
            }
        } else if (c.kind() == TaskKind::Composite) {
            auto& sub = static_cast<Composite&>(c);
            if (!sub.CanAbortLower() || IsRunning(sub)) continue;
            std::size_t at = 0;
            TaskStatus now = TaskStatus::Success;
            if (sub.Recheck(sub.childCount(), at, now)) {
                AbortChild(ChildAt(running));
                current_ = j;
                // haveKnown stays false, so the caller's loop ticks sub, which starts again and
                // picks up from this child.
                sub.resumeChild_ = &sub.ChildAt(at);
                sub.resumeStatus_ = now;
                return;
            }
        }
    }
}

TaskStatus Composite::RunInOrder(TaskStatus continueOn) {
    bool haveKnown = false;
    TaskStatus known = TaskStatus::Success;
    if (resumeChild_ != nullptr) {
        // Looked up by address, since a subclass may have shuffled order_ on starting.
        for (std::size_t i = 0; i < childCount(); ++i) {
            if (&ChildAt(i) == resumeChild_) current_ = i;
        }
        resumeChild_ = nullptr;
        haveKnown = true;
        known = resumeStatus_;
    } else if (current_ < childCount() && IsRunning(ChildAt(current_))) {
        CheckAborts(haveKnown, known);
    }
    while (current_ < childCount()) {
        const TaskStatus s = haveKnown ? known : TickChild(ChildAt(current_));
        // The known answer stands for one child only; later ones are ticked.
        haveKnown = false;
        if (s == TaskStatus::Running) return s;
        if (s != continueOn) return s;
        ++current_;
    }
    return continueOn;
}

}  // namespace ot
