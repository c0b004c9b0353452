// Scenes, templates, nested templates, Instantiate, and every way a data file can be wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "platform/serialize/DataNode.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Loads templates and scenes through Resources, SceneLoader and the engine, then checks what the
// resulting objects hold or which error text lands in the log. Probe is the component the data
// names; its OnDestroy appends its label to g_destroyed, which the scene-change and shutdown tests
// compare exactly. RegisterTypes must have put Probe in the TypeRegistry before data that names it
// is read. Malformed text goes through Load into a throwaway staging scene, so those cases leave
// the live scene alone.
std::vector<std::string> g_destroyed;

// Angry is 3, not 1, so the stored number is not the enumerator's position in the list.
enum class Mood { Calm = 0, Angry = 3 };

/// A component with one field of each kind the loader handles.
class Probe : public Behaviour {
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    // Written in data as a path to an object of the same file: the crate's leads to its child lid.
    // A path that matches nothing, such as Nowhere/x, fails the load.
    Ref<GameObject> self;
    // Points at a template outside the object's own tree, so Instantiate keeps it as it is, while
    // self is remapped into the copy.
    Ref<GameObject> prefab;
    Mood mood = Mood::Calm;
    std::vector<Vec3> points;
    Color tint;
    static void Reflect(TypeBuilder<Probe>& t) {
        // These strings are the keys a data file has to use; a key that is not bound here, such as
        // sped, is rejected as an unknown field.
        t.Field("speed", &Probe::speed)
            .Field("count", &Probe::count)
            .Field("label", &Probe::label)
            .Field("self", &Probe::self)
            .Field("prefab", &Probe::prefab)
            .Field("mood", &Probe::mood)
            .Field("points", &Probe::points)
            .Field("tint", &Probe::tint);
    }

protected:
    // Records into a namespace-level vector because that outlives both the component and the
    // engine's shutdown.
    void OnDestroy() override { g_destroyed.push_back(label); }
};

class DataLoadingTest : public EngineTest {
protected:
    void RegisterTypes() override {
        TypeRegistry::Instance().Register<Probe>("Probe");
        // The list is shared by the whole process; without this, labels left by an earlier test
        // would break the exact comparisons.
        g_destroyed.clear();
    }
    // Loads a scene file's text; returns whether it was accepted.
    bool Load(const std::string& text) {
        // Goes out of scope on return, so a caller gets only the verdict and whatever was logged.
        Scene staging("t", Scene::Kind::Storage);
        return SceneLoader::LoadSceneText(text, "inline.json", staging);
    }
};

TEST_F(DataLoadingTest, a_template_loads_with_fields_and_in_file_references) {
    GameObject* tpl = Resources::Load("Prefabs/Test/crate");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    const Probe* p = tpl->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->self.get(), &tpl->transform().Find("lid")->gameObject());
    EXPECT_EQ(tpl->layer(), LayerMask::NameToLayer("Role"));
    EXPECT_EQ(Resources::Load("Prefabs/Test/crate"), tpl) << "templates are cached";
}

TEST_F(DataLoadingTest, nested_templates_take_their_overrides) {
    GameObject* holder = Resources::Load("Prefabs/Test/holder");
    ASSERT_NE(holder, nullptr);
    Transform* inner = holder->transform().Find("inner");
    ASSERT_NE(inner, nullptr);
    // The overrides reach the nested root and its child separately: inner moves to (3, 0, 0), its
    // lid to (0, 2, 0).
    EXPECT_EQ(inner->localPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(inner->Find("lid")->localPosition(), Vec3(0, 2, 0));
    const Probe* ip = inner->gameObject().GetComponent<Probe>();
    // The crate template itself loads with count 3, so 7 shows that the override took hold.
    EXPECT_EQ(ip->count, 7);
    EXPECT_EQ(ip->label, "box") << "fields the override leaves alone keep the template's values";
    EXPECT_EQ(ip->self.get(), &inner->Find("lid")->gameObject()) << "references point into the copy";
    const Probe* hp = holder->GetComponent<Probe>();
    // The holder's self leads to the nested copy, while its prefab is the shared, cached crate:
    // two different objects made from one template.
    EXPECT_EQ(hp->self.get(), &inner->gameObject());
    EXPECT_EQ(hp->prefab.get(), Resources::Load("Prefabs/Test/crate"));
}

TEST_F(DataLoadingTest, instantiate_copies_fields_remaps_inner_references_and_wakes) {
    GameObject* tpl = Resources::Load("Prefabs/Test/holder");
    ASSERT_NE(tpl, nullptr);
    GameObject* copy = Instantiate(*tpl, Vec3(1, 2, 3), math::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    const Probe* hp = copy->GetComponent<Probe>();
    // The template's self pointed at the template's inner; the copy's must point at the copy's own
    // inner, or changes through it would reach the template.
    EXPECT_EQ(hp->self.get(), &copy->transform().Find("inner")->gameObject());
    EXPECT_EQ(hp->prefab.get(), Resources::Load("Prefabs/Test/crate")) << "outside references are kept";
    // A live object can be copied too; the copy is independent.
    GameObject* twin = Instantiate(*copy);
    // If the two objects shared one component, the copy would read 99 as well.
    twin->GetComponent<Probe>()->count = 99;
    EXPECT_NE(copy->GetComponent<Probe>()->count, 99);
}

TEST_F(DataLoadingTest, every_malformed_file_is_rejected_with_its_place_and_problem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is a substring of an Error entry, so a case may pin the full location or
    // just a telling part. Locations are paths into the data: /objects/0/components/0/sped is the
    // key sped in the first component of the first object. The stray comma gives a line number
    // instead, since text that does not parse has no tree to point into.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",, } ]})", "inline.json:1:"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Probe", "sped": 1}]}]})",
         "/objects/0/components/0/sped: type 'Probe' has no field 'sped'"},
        {R"({"objects": [{"components": [{"type": "Probe", "count": 1.5}]}]})",
         "/objects/0/components/0/count: expected a whole number"},
        {R"({"objects": [{"components": [{"type": "Probe", "count": 99999999999}]}]})", "out of range"},
        {R"({"objects": [{"components": [{"type": "Probe", "speed": 1e400}]}]})",
         "inline.json: invalid JSON: number overflow"},
        {R"({"objects": [{"components": [{"type": "Probe", "self": "Nowhere/x"}]}]})", "no object at path 'Nowhere/x'"},
        {R"({"objects": [{"components": [{"type": "Probe", "points": [[1, 2]]}]}]})",
         "/points/0: expected an array of 3 numbers"},
        {R"({"objects": [{"layer": "NoLayer"}]})", "/objects/0/layer: unknown layer"},
        {R"({"objects": [{"tag": "NoTag"}]})", "unknown tag"},
        {R"({"objects": [{"nmae": "typo"}]})", "unknown object key 'nmae'"},
        {R"({"objects": [{"template": "Prefabs/Test/none"}]})", "template 'Prefabs/Test/none' could not be loaded"},
        {R"({"objects": [{"template": "../../etc/passwd"}]})", "could not be loaded"},
        {R"({"objects": [{"template": "Prefabs/Test/crate", "overrides": {"nope": {}}}]})",
         "the template has no child 'nope'"},
        {R"({"objects": {}})", "a scene file is"},
        {R"({"objects": [{"components": [{"type": "Probe", "tint": "#12"}]}]})", "bad colour"},
    };
    for (const Case& c : cases) {
        // Contains would otherwise also find errors of earlier cases: two template cases both
        // expect "could not be loaded", so the second could pass on the first one's entry.
        Log::Reset();
        EXPECT_FALSE(Load(c.text)) << c.text;
        EXPECT_TRUE(Log::Contains(c.expected, LogLevel::Error))
            << "expected '" << c.expected << "' for " << c.text
            << "\nlast: " << (Log::Entries().empty() ? "" : Log::Entries().back().text);
    }
    // Children nested far deeper than any real scene: refused before anything walks them.
    std::string deep = R"({"objects": [)";
    // Every bracket opened is closed again, so depth is the only thing wrong. Each round adds an
    // object and its children array, giving 40000 levels inside the outer two, against a limit of
    // 256.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "a", "children": [)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    deep += "]}";
    Log::Reset();
    EXPECT_FALSE(Load(deep));
    EXPECT_TRUE(Log::Contains("inline.json:1:", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("nest deeper than 256 levels", LogLevel::Error));
}

TEST_F(DataLoadingTest, numbers_beyond_64_bits_read_as_the_nearest_whole_number_without_overflow) {
    std::string error;
    auto doc = DataDocument::ParseText("[1e300, -1e300, 1e19, 2.0, -3.7, 18446744073709551615]", "n.json", error);
    ASSERT_TRUE(doc) << error;
    const DataNode a = doc->root();
    // Values past either end of the signed 64-bit range take the nearest end. Converting such a
    // double directly to an integer would be undefined behaviour in C++.
    EXPECT_EQ(a[0].AsInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(a[1].AsInt64(), std::numeric_limits<std::int64_t>::min());
    // 1e19 is only slightly above the maximum of 9223372036854775807, and still takes that end.
    EXPECT_EQ(a[2].AsInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(a[3].AsInt64(), 2);
    // The fraction is cut toward zero: -3.7 gives -3, not -4.
    EXPECT_EQ(a[4].AsInt64(), -3);
    // 2^64 - 1 fits an unsigned 64-bit integer but not a signed one; a plain cast would typically
    // turn it into -1.
    EXPECT_EQ(a[5].AsInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(a[0].FitsInt32());
}

TEST_F(DataLoadingTest, a_data_file_over_64_mib_is_refused_with_its_path_before_it_is_read) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "huge.json";
    std::ofstream(file) << "{}";
    // One byte past the limit, reached by growing the two-byte file rather than writing 64 MiB.
    std::filesystem::resize_file(file, DataDocument::kMaxFileBytes + 1);  // sparse: costs no disk
    std::string error;
    EXPECT_FALSE(DataDocument::ParseFile(file, error));
    EXPECT_NE(error.find(file.string() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find("64 MiB"), std::string::npos) << error;
    // Cut back to two bytes the file is {} again and parses, so size alone caused the refusal.
    std::filesystem::resize_file(file, 2);
    EXPECT_TRUE(DataDocument::ParseFile(file, error)) << error;
}

TEST_F(DataLoadingTest, a_template_that_contains_itself_is_refused) {
    // Expanding such a template would never end, so the load has to stop with null and an error.
    EXPECT_EQ(Resources::Load("Prefabs/Test/loop"), nullptr);
    EXPECT_TRUE(Log::Contains("contains itself", LogLevel::Error));
}

TEST_F(DataLoadingTest, a_scene_change_destroys_the_old_objects_but_keeps_the_kept_ones) {
    ASSERT_TRUE(engine().LoadSceneNow("t_basic"));
    Step();
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    DontDestroyOnLoad(*keeper);
    GameObject* thing = GameObject::Find("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetComponent<Probe>()->self.get(), keeper);
    // The Ref turns null once its object is destroyed, whereas the raw pointer would dangle; the
    // checks after the change need the Ref.
    Ref<GameObject> thingRef(thing);
    SceneManager::LoadScene("t_next");
    EXPECT_TRUE(thingRef) << "the change waits for the end of the frame";
    Step();
    EXPECT_FALSE(thingRef);
    // Keeper has a Probe too, whose label shows up in the shutdown test, so its absence here means
    // its OnDestroy did not run.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"thing"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Next"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "t_next");
}

TEST_F(DataLoadingTest, a_broken_or_missing_scene_leaves_the_current_one_running) {
    ASSERT_TRUE(engine().LoadSceneNow("t_basic"));
    EXPECT_FALSE(engine().LoadSceneNow("t_broken"));
    EXPECT_TRUE(Log::Contains("t_broken.json: /objects/0/components/0/speed: expected a number", LogLevel::Error));
    EXPECT_FALSE(engine().LoadSceneNow("no_such_scene"));
    // Both failed loads must leave the running scene untouched: Thing is still found and no Probe
    // has been destroyed.
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
    EXPECT_TRUE(g_destroyed.empty());
}

TEST_F(DataLoadingTest, shutdown_runs_every_teardown_hook) {
    ASSERT_TRUE(engine().LoadSceneNow("t_basic"));
    DontDestroyOnLoad(*GameObject::Find("Keeper"));
    engine().Shutdown();
    // Sorted so the test does not depend on whether kept objects or scene objects are torn down
    // first.
    std::sort(g_destroyed.begin(), g_destroyed.end());
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"keeper", "thing"}));
}

TEST_F(DataLoadingTest, unsafe_resource_paths_are_refused) {
    // The entries cover an absolute path, parent steps at the front and in the middle, an empty
    // segment, a backslash and a drive-like prefix. In a/../../b the first step up cancels a and
    // the second leaves the root.
    for (const char* p : {"/etc/passwd", "../x", "a/../../b", "a//b", "a\\b", "C:x", ""}) {
        EXPECT_FALSE(Resources::IsSafePath(p)) << p;
    }
    EXPECT_TRUE(Resources::IsSafePath("Prefabs/Role/zombie"));
}

}  // namespace
}  // namespace ot::test
