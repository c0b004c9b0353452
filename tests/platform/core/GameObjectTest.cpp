// Finding an object's components: the first of a type (or of a type derived from it), remembered
// per type and forgotten when a component is added.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Behaviour {};

using GameObjectTest = EngineTest;

TEST_F(GameObjectTest, get_component_finds_the_first_match_and_sees_components_added_after_an_answer) {
    GameObject& go = Make("go");
    EXPECT_EQ(go.GetComponent<Base>(), nullptr);
    EXPECT_EQ(go.GetComponent<Other>(), nullptr);
    // More types asked than the object remembers answers for: every answer is still right.
    EXPECT_EQ(go.GetComponent<Derived>(), nullptr);
    EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
    EXPECT_EQ(go.GetComponent<Component>(), &go.transform());

    Derived& derived = go.AddComponent<Derived>();
    EXPECT_EQ(go.GetComponent<Base>(), &derived) << "an answer of none is forgotten when a component comes";
    EXPECT_EQ(go.GetComponent<Derived>(), &derived);
    EXPECT_EQ(go.GetComponent<Other>(), nullptr);
    Base& second = go.AddComponent<Base>();
    EXPECT_EQ(go.GetComponent<Base>(), &derived) << "still the first one";
    Other& other = go.AddComponent<Other>();
    EXPECT_EQ(go.GetComponent<Other>(), &other);
    EXPECT_EQ(derived.GetComponent<Other>(), &other);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(go.GetComponent<Base>(), &derived);
        EXPECT_EQ(go.GetComponent<Behaviour>(), &derived);
        EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
    }
    EXPECT_NE(&second, &derived);
}

}  // namespace
}  // namespace ot::test
