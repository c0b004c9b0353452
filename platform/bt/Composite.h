#pragma once
// Base of tasks that run their children in an order (sequence, selector, parallel, random selector).

#include <cstdint>
#include <utility>

#include "platform/bt/ParentTask.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Which running branches a composite's conditional children may interrupt when they change
/// their answer. Self: while a later child of this composite runs, its earlier conditionals are
/// re-checked every tick. LowerPriority: once this composite has finished, its conditionals are
/// re-checked while a later sibling branch of its parent runs. Both: the two together. A change
/// aborts the running branch (OnEnd) and resumes at the conditional that changed, with the answer
/// it just gave. Only the composite's own conditional children are re-checked.
enum class AbortType { None, Self, LowerPriority, Both };

template <>
struct EnumNames<AbortType> {
    static constexpr std::pair<const char*, AbortType> kNames[] = {
        {"None", AbortType::None},
        {"Self", AbortType::Self},
        {"LowerPriority", AbortType::LowerPriority},
        {"Both", AbortType::Both},
    };
};

/// Input "abortType" (default None). Children run in `order_` (the file order unless a subclass
/// shuffles it when it starts). `order_` and `childFlags_` (one byte per child for a subclass's
/// own use, zero when wired) lie in the runner's block of tasks, next to the children.
class Composite : public ParentTask {
public:
    AbortType abortType = AbortType::None;
    static void Reflect(TaskBuilder& t);

protected:
    Composite() : ParentTask(TaskKind::Composite) {}
    /// Copies carry no per-child state: the runner gives each copy its own.
    Composite(const Composite& other) : ParentTask(other), abortType(other.abortType) {}

    void OnStart() override;
    /// The shared loop of sequence and selector: children run in order while they answer
    /// `continueOn`; the first other answer is the composite's; past the last child it answers
    /// `continueOn`. A Running child is resumed on the next tick, after the abort checks.
    TaskStatus RunInOrder(TaskStatus continueOn);
    Task& ChildAt(std::size_t position) const { return *children()[order_[position]]; }
    std::uint32_t* order_ = nullptr;
    std::uint8_t* childFlags_ = nullptr;

private:
    friend class BehaviorTreeRunner;
    bool CanAbortSelf() const { return abortType == AbortType::Self || abortType == AbortType::Both; }
    bool CanAbortLower() const { return abortType == AbortType::LowerPriority || abortType == AbortType::Both; }
    /// Re-checks the conditionals that answered since this composite started; the position of the
    /// first whose answer changed, with the new answer.
    bool Recheck(std::size_t limit, std::size_t& position, TaskStatus& status);
    /// Before the running child at `current_`: aborts it when an earlier branch asks to take over.
    void CheckAborts(bool& haveKnown, TaskStatus& known);

    std::size_t current_ = 0;
    const Task* resumeChild_ = nullptr;  // set by a parent's lower-priority abort
    TaskStatus resumeStatus_ = TaskStatus::Success;
};

}  // namespace ot
