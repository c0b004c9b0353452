/*
 * Runs one private copy of a shared tree template. Variables, tasks and the parents' child lists
 * are built in a single memory block: MakeVariables lays it out, LoadTasks fills in and wires the
 * tasks, and Clear undoes both. StartTree only sets flags; the work happens when Update ticks the
 * root of a running, unpaused tree. Replacing, restarting or stopping from inside a task would
 * destroy or abort what is executing, so such requests are noted while `ticking_` is set and
 * carried out by RunDeferred after the tick.
 */
#include "platform/bt/BehaviorTreeRunner.h"

#include <exception>
#include <memory>
#include <new>

#include "platform/bt/BtConstants.h"
#include "platform/bt/Composite.h"
#include "platform/bt/ParentTask.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace ot {

namespace {

// Rounds up to the next multiple of `align`: 13 with 8 gives 20 / 8 * 8 = 16, and 16 stays 16.
std::size_t AlignUp(std::size_t at, std::size_t align) {
    return (at + align - 1) / align * align;
}

// Where a parent's per-child arrays lie after its list of children.
std::size_t OrderOffset(std::size_t list, std::size_t children) {
    return AlignUp(list + children * sizeof(Task*), alignof(std::uint32_t));
}
// After the list come the order numbers and then one byte per child. With 8-byte pointers, a list
// at 64 and 3 children, the order starts at 88, the flags at 100, and the next free byte is 103.
std::size_t FlagsOffset(std::size_t list, std::size_t children) {
    return OrderOffset(list, children) + children * sizeof(std::uint32_t);
}

bool IsParent(const BehaviorTreeNode& n) {
    return n.type->kind == TaskKind::Composite || n.type->kind == TaskKind::Decorator;
}

}  // namespace

BehaviorTreeRunner::~BehaviorTreeRunner() {
    // Other runners write to the last ticked one through this shared pointer, so it must not
    // outlive its object.
    if (lastTicked_ == this) lastTicked_ = nullptr;
    Clear();
}

// --- loading --------------------------------------------------------------------------------------

void BehaviorTreeRunner::FreeBlock() {
    if (block_ != nullptr) ::operator delete (block_, std::align_val_t{bt::kBlockAlign});
    block_ = nullptr;
    blockSize_ = 0;
}

// The objects were built in place, so their destructors are called by hand. Tasks go before the
// variables their inputs are bound to, the block after both, and the template last because tasks
// point at its nodes.
void BehaviorTreeRunner::Clear() {
    for (auto it = tasks_.rbegin(); it != tasks_.rend(); ++it) (*it)->~Task();
    tasks_.clear();
    root_ = nullptr;
    for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) (*it)->~TreeVariableBase();
    variables_.clear();
    taskOffsets_.clear();
    FreeBlock();
    loaded_.reset();
    tasksLoaded_ = false;
    running_ = false;
    paused_ = false;
}

void BehaviorTreeRunner::MakeVariables() {
    if (loaded_ == tree && loaded_) return;
    Clear();
    loaded_ = tree;
    if (!loaded_) return;
    const BehaviorTree& t = *loaded_;
    // The block's layout: the variables, then per node its task and, for a parent, its children's
    // list and per-child arrays.
    std::vector<std::size_t> variableOffsets;
    variableOffsets.reserve(t.variables.size());
    std::size_t at = 0;
    for (const BehaviorTreeVariable& v : t.variables) {
        at = AlignUp(at, v.initial->storageAlign());
        variableOffsets.push_back(at);
        at += v.initial->storageSize();
    }
    // Two offsets per node: 2 * i is the task itself, 2 * i + 1 the place of its child list,
    // recorded for leaves too so the indexing stays regular.
    taskOffsets_.reserve(2 * t.nodes.size());
    for (const BehaviorTreeNode& n : t.nodes) {
        at = AlignUp(at, n.type->align);
        taskOffsets_.push_back(at);
        at += n.type->size;
        at = AlignUp(at, alignof(Task*));
        taskOffsets_.push_back(at);
        if (IsParent(n)) at = FlagsOffset(at, n.children.size()) + n.children.size();
    }
    blockSize_ = AlignUp(at, bt::kBlockAlign);
    if (blockSize_ > 0)
        block_ = static_cast<std::byte*>(::operator new (blockSize_, std::align_val_t{bt::kBlockAlign}));
    variables_.reserve(t.variables.size());
    for (std::size_t i = 0; i < t.variables.size(); ++i) {
        variables_.push_back(t.variables[i].initial->CloneAt(block_ + variableOffsets[i]));
    }
}

void BehaviorTreeRunner::LoadTasks() {
    MakeVariables();
    if (tasksLoaded_ || !loaded_) return;
    tasksLoaded_ = true;
    const BehaviorTree& t = *loaded_;
    tasks_.reserve(t.nodes.size());
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const BehaviorTreeNode& node = t.nodes[i];
        // Copies the prototype with its constants into the block; the bindings then attach to this
        // runner's variables, whose addresses stay fixed as long as the block does.
        Task* task = node.type->copyAt(block_ + taskOffsets_[2 * i], *node.prototype);
        tasks_.push_back(task);
        task->runner_ = this;
        task->node_ = &node;
        for (const auto& [input, variable] : node.bindings) {
            input->bind(*task, variables_[static_cast<std::size_t>(variable)]->data());
        }
    }
    root_ = tasks_.empty() ? nullptr : tasks_.front();
    // A second pass, because children follow their parent in the node list and so do not exist yet
    // when the parent is made.
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const BehaviorTreeNode& node = t.nodes[i];
        if (!IsParent(node)) continue;
        auto& parent = static_cast<ParentTask&>(*tasks_[i]);
        const std::size_t list = taskOffsets_[2 * i + 1];
        const std::size_t count = node.children.size();
        auto* children = reinterpret_cast<Task**>(block_ + list);
        for (std::size_t c = 0; c < count; ++c) {
            std::construct_at(children + c, tasks_[static_cast<std::size_t>(node.children[c])]);
        }
        parent.children_ = children;
        parent.childCount_ = static_cast<std::uint32_t>(count);
        // Decorators have room reserved for these arrays too, but only composites use them; the
        // order starts as 0, 1, 2 and so on.
        if (node.type->kind == TaskKind::Composite) {
            auto& composite = static_cast<Composite&>(parent);
            composite.order_ = reinterpret_cast<std::uint32_t*>(block_ + OrderOffset(list, count));
            composite.childFlags_ = reinterpret_cast<std::uint8_t*>(block_ + FlagsOffset(list, count));
            for (std::size_t c = 0; c < count; ++c) {
                std::construct_at(composite.order_ + c, static_cast<std::uint32_t>(c));
                std::construct_at(composite.childFlags_ + c, std::uint8_t{0});
            }
        }
        parent.OnChildrenSet();
    }
    for (Task* task : tasks_) {
        try {
            task->OnAwake();
        } catch (const std::exception& ex) {
            Log::Error("OnAwake of task '", task->label(), "' in tree '", t.path, "' on '", gameObject().name(),
                       "' threw: ", ex.what());
        }
    }
}

// --- life -----------------------------------------------------------------------------------------

void BehaviorTreeRunner::Awake() {
    if (tree) LoadTasks();
}

// A paused tree resumes where it was; only one that is not running is started afresh.
void BehaviorTreeRunner::OnEnable() {
    if (paused_) {
        Pause(false);
    } else if (!running_ && startWhenEnabled) {
        StartTree();
    }
}

void BehaviorTreeRunner::OnDisable() {
    if (isDestroying()) return;  // OnDestroy ends the running tasks; being destroyed is not completing
    if (!running_ || paused_) return;
    if (pauseWhenDisabled) {
        Pause(true);
    } else if (ticking_) {
        stopAfterTick_ = true;
    } else {
        StopTree(true);
    }
}

void BehaviorTreeRunner::OnDestroy() {
    // Running tasks are ended; the tree did not complete, so no completion hooks.
    if ((running_ || paused_) && root_ != nullptr) root_->Abort();
    running_ = false;
    paused_ = false;
}

void BehaviorTreeRunner::Update() {
    Tick();
}

// --- control --------------------------------------------------------------------------------------

void BehaviorTreeRunner::SetTree(std::shared_ptr<BehaviorTree> value) {
    // Clear would destroy the task that is making this call. A later call in the same tick
    // overwrites the replacement, so the last one wins.
    if (ticking_) {
        replaceAfterTick_ = true;
        replacement_ = std::move(value);
        return;
    }
    // Read before StopTree clears the flags, so that a tree running now is followed by a running
    // one even without startWhenEnabled.
    const bool wasRunning = running_ && !paused_;
    StopTree(true);
    Clear();
    tree = std::move(value);
    if (!tree) return;
    LoadTasks();
    if (isActiveAndEnabled() && (startWhenEnabled || wasRunning)) StartTree();
}

void BehaviorTreeRunner::EnableBehavior() {
    if (paused_) {
        Pause(false);
    } else if (!running_) {
        StartTree();
    }
    if (!enabled()) SetEnabled(true);
}

void BehaviorTreeRunner::DisableBehavior(bool pause) {
    if (pause) {
        Pause(true);
    } else if (ticking_) {
        stopAfterTick_ = true;
    } else {
        StopTree(true);
    }
}

void BehaviorTreeRunner::Restart() {
    if (ticking_) {
        restartAfterTick_ = true;
        return;
    }
    StopTree(true);
    StartTree();
}

void BehaviorTreeRunner::StartTree() {
    if (!tree) return;
    LoadTasks();
    if (tasks_.empty()) return;
    // Set after LoadTasks, because loading another tree goes through Clear, which resets both
    // flags.
    running_ = true;
    paused_ = false;
}

void BehaviorTreeRunner::StopTree(bool complete) {
    if (!running_ && !paused_) return;
    running_ = false;
    paused_ = false;
    if (root_ == nullptr) return;
    root_->Abort();
    if (complete) {
        for (Task* t : tasks_) t->OnBehaviorComplete();
    }
}

// Pausing needs a running tree; resuming does not. Only active tasks are told, and none is
// aborted, so the tree can go on where it stood.
void BehaviorTreeRunner::Pause(bool paused) {
    if (paused == paused_ || (paused && !running_)) return;
    paused_ = paused;
    for (Task* t : tasks_) {
        if (t->active_) t->OnPause(paused);
    }
}

void BehaviorTreeRunner::Tick() {
    if (!running_ || paused_ || root_ == nullptr) return;
    // The whole block is asked for at once, so the tick waits for memory about once, not once
    // per task; and so is the next runner's, whose tick usually follows this one.
    for (std::size_t at = 0; at < blockSize_; at += bt::kBlockAlign) __builtin_prefetch(block_ + at);
    // The runner ticked before this one remembers where this one's data lies, so that at its own
    // next tick it can ask for that data ahead. Addresses are kept as integers since they serve
    // only as hints; a prefetch of memory that is gone does not fault.
    if (lastTicked_ != nullptr && lastTicked_ != this) {
        lastTicked_->nextBlock_ = reinterpret_cast<std::uintptr_t>(block_);
        lastTicked_->nextBlockSize_ = blockSize_;
        lastTicked_->nextObject_ = reinterpret_cast<std::uintptr_t>(&gameObject());
        lastTicked_->nextTransform_ = reinterpret_cast<std::uintptr_t>(&transform());
        lastTicked_->nextRunner_ = reinterpret_cast<std::uintptr_t>(this);
    }
    lastTicked_ = this;
    PrefetchNext();
    ticking_ = true;
    TaskStatus s = TaskStatus::Running;
    try {
        s = root_->Tick();
    } catch (const std::exception& ex) {
        // A task is game code; one that throws stops its tree instead of the frame.
        ticking_ = false;
        running_ = false;
        paused_ = false;
        Log::Error("a task of tree '", loaded_->path, "' on '", gameObject().name(), "' threw: ", ex.what(),
                   "; the tree stops");
        return;
    }
    ticking_ = false;
    // `running_` can have been cleared during the tick, as OnDestroy does; the result then does
    // not count as a completion.
    if (s != TaskStatus::Running && running_) {
        lastResult_ = s;
        ++completions_;
        for (Task* t : tasks_) t->OnBehaviorComplete();
        // With restart the root, now inactive, starts again at the next tick.
        if (!restartWhenComplete) running_ = false;
    }
    RunDeferred();
}

void BehaviorTreeRunner::PrefetchNext() const {
    const auto ask = [](std::uintptr_t address, std::size_t size) {
        for (std::size_t at = 0; at < size; at += bt::kBlockAlign) {
            __builtin_prefetch(reinterpret_cast<const void*>(address + at));
        }
    };
    if (nextRunner_ != 0) ask(nextRunner_, sizeof(BehaviorTreeRunner));
    if (nextBlock_ != 0) ask(nextBlock_, nextBlockSize_);
    if (nextObject_ != 0) ask(nextObject_, sizeof(GameObject));
    if (nextTransform_ != 0) ask(nextTransform_, sizeof(Transform));
}

void BehaviorTreeRunner::RunDeferred() {
    // One request wins and the weaker ones are dropped: a replacement beats a restart, which beats
    // a stop, whatever order the tasks asked in. `ticking_` is already false, so the calls act at
    // once.
    if (replaceAfterTick_) {
        replaceAfterTick_ = false;
        restartAfterTick_ = false;
        stopAfterTick_ = false;
        SetTree(std::move(replacement_));
        replacement_.reset();
    } else if (restartAfterTick_) {
        restartAfterTick_ = false;
        stopAfterTick_ = false;
        Restart();
    } else if (stopAfterTick_) {
        stopAfterTick_ = false;
        StopTree(true);
    }
}

// --- variables ------------------------------------------------------------------------------------

bool BehaviorTreeRunner::HasVariable(std::string_view name) const {
    const BehaviorTree* t = loaded_ ? loaded_.get() : tree.get();
    return t != nullptr && t->FindVariable(name) >= 0;
}

// Returns the address of the variable's value inside the block, valid until the next Clear. A null
// `what` makes failures silent.
void* BehaviorTreeRunner::Slot(std::string_view name, std::type_index type, const char* what) {
    // Makes only the variables, so they can be set before any task is created; LoadTasks keeps
    // them as long as the tree is the same.
    if (!loaded_ && tree) MakeVariables();
    if (!loaded_) {
        if (what != nullptr) Log::Error(what, " '", name, "': the runner on '", gameObject().name(), "' has no tree");
        return nullptr;
    }
    const int i = loaded_->FindVariable(name);
    if (i < 0) {
        if (what != nullptr) {
            Log::Error(what, " '", name, "': tree '", loaded_->path, "' on '", gameObject().name(),
                       "' has no such variable");
        }
        return nullptr;
    }
    TreeVariableBase& v = *variables_[static_cast<std::size_t>(i)];
    // The caller gets an untyped pointer, so a mismatch has to be stopped here.
    if (v.valueType() != type) {
        if (what != nullptr) {
            Log::Error(what, " '", name, "': tree '", loaded_->path, "' on '", gameObject().name(), "' declares it as ",
                       loaded_->variables[static_cast<std::size_t>(i)].kind->name, ", not ",
                       VariableKindRegistry::NameOf(type));
        }
        return nullptr;
    }
    return v.data();
}

}  // namespace ot
