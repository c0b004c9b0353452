/*
 * Fills the registries through which tree files name their variable kinds and tasks.
 * RegisterBtTypes adds the runner component and the tree asset loader, then the variable kinds,
 * then the tasks, with ValueTasks adding a compare and a set task per value type. Files match the
 * strings given here, not the C++ class names, so changing a string breaks the trees that use it.
 */
#include "platform/bt/BtTypes.h"

#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/bt/CompareSharedVariable.h"
#include "platform/bt/Idle.h"
#include "platform/bt/Inverter.h"
#include "platform/bt/LogMessage.h"
#include "platform/bt/Parallel.h"
#include "platform/bt/RandomSelector.h"
#include "platform/bt/Repeater.h"
#include "platform/bt/ResetAnimatorTrigger.h"
#include "platform/bt/ReturnFailure.h"
#include "platform/bt/ReturnSuccess.h"
#include "platform/bt/Selector.h"
#include "platform/bt/Sequence.h"
#include "platform/bt/SetAnimatorBool.h"
#include "platform/bt/SetAnimatorFloat.h"
#include "platform/bt/SetAnimatorTrigger.h"
#include "platform/bt/SetSharedVariable.h"
#include "platform/bt/UntilFailure.h"
#include "platform/bt/UntilSuccess.h"
#include "platform/bt/VariableKindRegistry.h"
#include "platform/bt/Wait.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {
// V has to be the value type of the kind named, as the string only builds the task names:
// "SharedFloat" gives CompareSharedFloat and SetSharedFloat.
template <class V>
void ValueTasks(const std::string& kind) {
    // V needs operator==; the ordered comparisons are compiled only for totally ordered types, so
    // a type with equality alone fits too.
    TaskRegistry::Register<CompareSharedVariable<V>>("Compare" + kind);
    TaskRegistry::Register<SetSharedVariable<V>>("Set" + kind);
}
}  // namespace

void RegisterBtTypes() {
    TypeRegistry::Instance().Register<BehaviorTreeRunner>("BehaviorTreeRunner");
    BehaviorTree::RegisterLoader();

    VariableKindRegistry::Register<SharedFloat>("SharedFloat");
    VariableKindRegistry::Register<SharedInt>("SharedInt");
    VariableKindRegistry::Register<SharedBool>("SharedBool");
    VariableKindRegistry::Register<SharedString>("SharedString");
    VariableKindRegistry::Register<SharedVector3>("SharedVector3");
    VariableKindRegistry::Register<SharedGameObject>("SharedGameObject");
    VariableKindRegistry::Register<SharedGameObjectList>("SharedGameObjectList");

    TaskRegistry::Register<Sequence>("Sequence");
    TaskRegistry::Register<Selector>("Selector");
    TaskRegistry::Register<Parallel>("Parallel");
    TaskRegistry::Register<RandomSelector>("RandomSelector");
    TaskRegistry::Register<Inverter>("Inverter");
    TaskRegistry::Register<Repeater>("Repeater");
    TaskRegistry::Register<UntilFailure>("UntilFailure");
    TaskRegistry::Register<UntilSuccess>("UntilSuccess");
    TaskRegistry::Register<ReturnSuccess>("ReturnSuccess");
    TaskRegistry::Register<ReturnFailure>("ReturnFailure");
    TaskRegistry::Register<Wait>("Wait");
    TaskRegistry::Register<Idle>("Idle");
    // The one task here whose file name differs from its class name.
    TaskRegistry::Register<LogMessage>("Log");
    TaskRegistry::Register<SetAnimatorBool>("SetAnimatorBool");
    TaskRegistry::Register<SetAnimatorFloat>("SetAnimatorFloat");
    TaskRegistry::Register<SetAnimatorTrigger>("SetAnimatorTrigger");
    TaskRegistry::Register<ResetAnimatorTrigger>("ResetAnimatorTrigger");
    // Pass the plain value type, not the Shared kind: CompareSharedVariable wraps V in
    // SharedVariable itself.
    ValueTasks<float>("SharedFloat");
    ValueTasks<int>("SharedInt");
    ValueTasks<bool>("SharedBool");
    ValueTasks<std::string>("SharedString");
    ValueTasks<Vec3>("SharedVector3");
    // SharedGameObjectList has no such pair, so trees can declare a list but get no standard task
    // to compare or set it.
    ValueTasks<Ref<GameObject>>("SharedGameObject");
}

}  // namespace ot
