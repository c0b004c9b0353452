#pragma once
// Registration of the behaviour-tree runtime's component, asset loader, variable kinds and tasks.

namespace ot {

/// Registers BehaviorTreeRunner, the loader of tree assets (assets/Trees/*.json), the variable
/// kinds SharedFloat, SharedInt, SharedBool, SharedString, SharedVector3, SharedGameObject and
/// SharedGameObjectList, and the standard tasks: Sequence, Selector, Parallel, RandomSelector;
/// Inverter, Repeater, UntilFailure, UntilSuccess, ReturnSuccess, ReturnFailure; Wait, Idle, Log;
/// SetAnimatorBool, SetAnimatorFloat, SetAnimatorTrigger, ResetAnimatorTrigger;
/// CompareShared<Kind> and SetShared<Kind> for Float, Int, Bool, String, Vector3 and GameObject.
/// Safe to call more than once; call it before the game registers its own tasks and kinds.
void RegisterBtTypes();

}  // namespace ot
