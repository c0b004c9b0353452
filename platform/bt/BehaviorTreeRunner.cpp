#include "platform/bt/BehaviorTreeRunner.h"

#include <exception>

#include "platform/bt/ParentTask.h"
#include "platform/core/Log.h"

namespace ot {

BehaviorTreeRunner::~BehaviorTreeRunner() = default;

// --- loading --------------------------------------------------------------------------------------

void BehaviorTreeRunner::Clear() {
    tasks_.clear();
    variables_.clear();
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
    variables_.reserve(loaded_->variables.size());
    for (const BehaviorTreeVariable& v : loaded_->variables) variables_.push_back(v.initial->Clone());
}

void BehaviorTreeRunner::LoadTasks() {
    MakeVariables();
    if (tasksLoaded_ || !loaded_) return;
    tasksLoaded_ = true;
    const BehaviorTree& t = *loaded_;
    tasks_.reserve(t.nodes.size());
    for (const BehaviorTreeNode& node : t.nodes) {
        std::unique_ptr<Task> task = node.type->clone(*node.prototype);
        task->runner_ = this;
        task->typeName_ = node.type->name;
        task->label_ = node.label;
        for (const auto& [input, variable] : node.bindings) {
            input->bind(*task, variables_[static_cast<std::size_t>(variable)]->data());
        }
        tasks_.push_back(std::move(task));
    }
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        if (t.nodes[i].type->kind != TaskKind::Composite && t.nodes[i].type->kind != TaskKind::Decorator) continue;
        auto& parent = static_cast<ParentTask&>(*tasks_[i]);
        for (int c : t.nodes[i].children) parent.children_.push_back(tasks_[static_cast<std::size_t>(c)].get());
        parent.OnChildrenSet();
    }
    for (auto& task : tasks_) {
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
    if ((running_ || paused_) && !tasks_.empty()) tasks_.front()->Abort();
    running_ = false;
    paused_ = false;
}

void BehaviorTreeRunner::Update() {
    Tick();
}

// --- control --------------------------------------------------------------------------------------

void BehaviorTreeRunner::SetTree(std::shared_ptr<BehaviorTree> value) {
    if (ticking_) {
        replaceAfterTick_ = true;
        replacement_ = std::move(value);
        return;
    }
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
    running_ = true;
    paused_ = false;
}

void BehaviorTreeRunner::StopTree(bool complete) {
    if (!running_ && !paused_) return;
    running_ = false;
    paused_ = false;
    if (tasks_.empty()) return;
    tasks_.front()->Abort();
    if (complete) {
        for (auto& t : tasks_) t->OnBehaviorComplete();
    }
}

void BehaviorTreeRunner::Pause(bool paused) {
    if (paused == paused_ || (paused && !running_)) return;
    paused_ = paused;
    for (auto& t : tasks_) {
        if (t->active_) t->OnPause(paused);
    }
}

void BehaviorTreeRunner::Tick() {
    if (!running_ || paused_ || tasks_.empty()) return;
    ticking_ = true;
    TaskStatus s = TaskStatus::Running;
    try {
        s = tasks_.front()->Tick();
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
    if (s != TaskStatus::Running && running_) {
        lastResult_ = s;
        ++completions_;
        for (auto& t : tasks_) t->OnBehaviorComplete();
        // With restart the root, now inactive, starts again at the next tick.
        if (!restartWhenComplete) running_ = false;
    }
    RunDeferred();
}

void BehaviorTreeRunner::RunDeferred() {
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

void* BehaviorTreeRunner::Slot(std::string_view name, std::type_index type, const char* what) {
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
