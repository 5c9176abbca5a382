// Component lifecycle in the frame order, deferred destroy, activation.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/Routine.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Component;
using engine::GameObject;
using enginetest::EngineTest;

using Journal = std::vector<std::string>;

// Builds small scenes, runs them through whole frames and compares a journal of strings with the
// exact sequence expected. Recorder adds "tag:hook" for each lifecycle call it gets, and the loop
// hooks, routines and tweens of the first test write to the same vector, so one comparison proves
// order, count and the absence of stray calls. The journal only grows, so a test clears it after
// set-up or repeats the earlier entries in its next expectation. Activation shows in the journal
// as soon as it is called, while Start, updates and destruction need Frames to run.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
    // Held by reference, so the journal must outlive every Recorder, including those destroyed at
    // the end of a frame.
    Journal& journal_;
    std::string tag_;
};

TEST_F(EngineTest, HooksRunInTheFrameOrder) {
    Journal& j = journal;
    loop.SetInputHook([&] { j.push_back("input"); });
    loop.SetRenderHook([&] { j.push_back("render"); });
    loop.AddEndOfFrameHook([&] { j.push_back("commit"); });

    GameObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));  // at once, the object being active
    j.clear();

    // A second object whose update drives the other phases for this frame.
    struct Driver : Component {
        Journal& j;
        explicit Driver(Journal& journal) : j(journal) {}
        engine::Routine NextFrameStep() {
            co_await engine::NextFrame();
            j.push_back("routine");
        }
        engine::Routine EndOfFrameStep() {
            co_await engine::EndOfFrame();
            j.push_back("end-of-frame routine");
        }
        void Update() override {
            // Acts in the second frame only, which leaves the first one as a plain baseline with
            // Start in it.
            if (engine::Time::FrameCount() != 2) return;
            StartRoutine(EndOfFrameStep());
            // The setter ignores its value and just marks when tweens are stepped. Started during
            // Update, the tween already steps later in the same frame, and its length keeps it
            // from finishing there.
            scene().tweens().To([] { return 0.0f; }, [this](float) { j.push_back("tween"); }, 1.0f, 10.0f);
        }
        void LateUpdate() override {
            // Asked for in LateUpdate, so "a" still gets its Update and LateUpdate this frame; its
            // OnDisable and OnDestroy come after the render and the end-of-frame routine.
            if (engine::Time::FrameCount() == 2) scene().Find("A")->Destroy();
        }
    };
    GameObject& d = scene.CreateObject("D");
    auto& driver = d.AddComponent<Driver>(j);
    Frames(1);
    EXPECT_EQ(j, (Journal{"input", "a:Start", "a:Update", "a:LateUpdate", "render", "commit"}));
    j.clear();

    // Started between frames 1 and 2, so the NextFrame wait ends inside frame 2, after the updates
    // and before the tweens.
    driver.StartRoutine(driver.NextFrameStep());
    Frames(1);
    EXPECT_EQ(j, (Journal{"input", "a:Update", "routine", "tween", "a:LateUpdate", "render", "end-of-frame routine",
                          "a:OnDisable", "a:OnDestroy", "commit"}));
    // Passing false searches inactive objects too, so null means the object is gone and not merely
    // hidden.
    EXPECT_EQ(scene.Find("A", false), nullptr);
}

TEST_F(EngineTest, InactiveObjectsWakeWhenFirstShown) {
    Journal& j = journal;
    GameObject& panel = scene.CreateObject("Panel");
    // Hidden before the child gets its component; on a visible object AddComponent would run Awake
    // and OnEnable at once.
    panel.SetActive(false);
    GameObject& child = panel.AddChild("Child");
    child.AddComponent<Recorder>(j, "c");
    // activeSelf is the object's own flag, while activeInHierarchy also needs every ancestor to be
    // active.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    Frames(2);
    EXPECT_TRUE(j.empty());

    panel.SetActive(true);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));
    Frames(1);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
    j.clear();

    // Both calls take effect immediately, so the pair is recorded as OnDisable then OnEnable even
    // though no frame runs between them.
    panel.SetActive(false);
    panel.SetActive(true);
    Frames(1);
    // Awake and Start never repeat.
    EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}));
}

TEST_F(EngineTest, DisabledComponentAwakesButWaitsForStart) {
    Journal& j = journal;
    GameObject& o = scene.CreateObject("O");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(j, "r");
    // Must come while the object is still hidden, or OnEnable would already have run. Awake
    // depends on the object being active, but OnEnable and Start also need the component enabled.
    r.SetEnabled(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(j, (Journal{"r:Awake"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(EngineTest, ObjectsMadeDuringUpdateStartNextFrame) {
    Journal& j = journal;
    struct Spawner : Component {
        Journal& j;
        bool done = false;
        explicit Spawner(Journal& journal) : j(journal) {}
        void Update() override {
            // Without this guard the second frame would spawn another object and add its Awake and
            // OnEnable to the journal.
            if (done) return;
            done = true;
            // Awake and OnEnable run inside AddComponent, in the middle of this Update. The new
            // component then sits out the rest of the frame, LateUpdate included.
            scene().CreateObject("Spawned").AddComponent<Recorder>(j, "s");
        }
    };
    scene.CreateObject("Spawner").AddComponent<Spawner>(j);
    Frames(1);
    EXPECT_EQ(j, (Journal{"s:Awake", "s:OnEnable"}));
    Frames(1);
    EXPECT_EQ(j, (Journal{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrame) {
    Journal& j = journal;
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = parent.AddChild("Child");
    child.AddComponent<Recorder>(j, "c");
    // Handles turn false once their object is gone. The plain references dangle after the
    // destroying frame, so the later checks use only the handles and the scene.
    engine::Handle<GameObject> parentHandle = parent;
    engine::Handle<GameObject> childHandle = child;
    Frames(1);
    j.clear();

    parent.Destroy();
    parent.Destroy();  // twice is harmless
    EXPECT_TRUE(parentHandle);  // still there until the frame ends
    EXPECT_TRUE(parent.pendingDestroy());
    EXPECT_EQ(scene.Find("Parent/Child"), nullptr);  // but no longer found
    Frames(1);
    // A pending object does not update in its last frame; hooks come once.
    EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_FALSE(parentHandle);
    // Only the parent was asked to go; its whole subtree goes with it.
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
    Journal& j = journal;
    GameObject& o = scene.CreateObject("O");
    auto& r = o.AddComponent<Recorder>(j, "r");
    engine::Handle<Component> h = static_cast<Component&>(r);
    Frames(1);
    j.clear();
    r.Destroy();
    Frames(1);
    EXPECT_EQ(j, (Journal{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_EQ(o.componentCount(), 0u);
    EXPECT_EQ(scene.Find("O"), &o);
}

TEST_F(EngineTest, DestroyHooksMayDestroyMore) {
    Journal& j = journal;
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override {
            // Runs while the scene is already destroying objects. A single frame must still remove
            // both, so objects marked during that pass are taken in the same pass.
            if (next) next->Destroy();
        }
    };
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    b.AddComponent<Recorder>(j, "b");
    a.AddComponent<Chain>().next = &b;
    a.Destroy();
    Frames(1);
    EXPECT_EQ(scene.rootCount(), 0u);
    // The journal also holds b's earlier hooks, so only the last two entries are compared. The
    // size check keeps the unsigned j.size() - 2 from wrapping around.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "b:OnDisable");
    EXPECT_EQ(j.back(), "b:OnDestroy");
}

TEST_F(EngineTest, NeverAwokenComponentsGetNoDestroyHook) {
    Journal& j = journal;
    GameObject& o = scene.CreateObject("O");
    // The component is added to a hidden object and never wakes, so being destroyed must trigger
    // neither a late Awake nor OnDisable or OnDestroy.
    o.SetActive(false);
    o.AddComponent<Recorder>(j, "r");
    o.Destroy();
    Frames(1);
    EXPECT_TRUE(j.empty());
}

TEST_F(EngineTest, SiblingOrderIsDrawingOrder) {
    GameObject& root = scene.CreateObject("Root");
    for (const char* n : {"a", "b", "c", "d"}) root.AddChild(n);
    // Joins the one-letter child names in index order, so a whole ordering compares as one string.
    auto names = [&] {
        std::string s;
        for (std::size_t i = 0; i < root.childCount(); ++i) s += root.child(i).name();
        return s;
    };
    root.Find("a")->SetAsLastSibling();
    EXPECT_EQ(names(), "bcda");
    root.Find("d")->SetAsFirstSibling();
    EXPECT_EQ(names(), "dbca");
    // Taking "a" out of "dbca" leaves "dbc"; putting it back at index 1 gives "dabc".
    root.Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(names(), "dabc");
    // An index past the end is clamped to the last place, so "dabc" becomes "abcd".
    root.Find("d")->SetSiblingIndex(99);
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(root.Find("c")->siblingIndex(), 2u);
}

TEST_F(EngineTest, ReparentingCarriesActiveStateAndRefusesCycles) {
    Journal& j = journal;
    GameObject& shown = scene.CreateObject("Shown");
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    GameObject& item = shown.AddChild("Item");
    item.AddComponent<Recorder>(j, "i");
    j.clear();
    // The item's own flag is untouched; its new parent is hidden, so it stops being active in the
    // hierarchy and OnDisable runs during the move.
    item.SetParent(&hidden);
    EXPECT_FALSE(item.activeInHierarchy());
    EXPECT_EQ(j, (Journal{"i:OnDisable"}));
    EXPECT_EQ(hidden.Find("Item"), &item);
    EXPECT_EQ(shown.childCount(), 0u);

    enginetest::LogCapture log;
    // Item now sits under hidden, so this would make hidden its own ancestor. The move is refused
    // with a log message and hidden stays a root.
    hidden.SetParent(&item);  // would make a loop
    EXPECT_EQ(hidden.parent(), nullptr);
    EXPECT_TRUE(log.Has("cannot move"));
}

TEST_F(EngineTest, GetComponentFindsInterfacesAndSubtrees) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& off = root.AddChild("Off");
    off.AddComponent<enginetest::FakeGraphic>();
    off.SetActive(false);
    GameObject& on = root.AddChild("On");
    auto& g = on.AddComponent<enginetest::FakeGraphic>();
    // The lookup yields a pointer to the interface part, which may differ from the component's own
    // address, hence the cast before comparing.
    EXPECT_EQ(on.GetComponent<engine::Fadable>(), static_cast<engine::Fadable*>(&g));
    EXPECT_EQ(root.GetComponentInChildren<enginetest::FakeGraphic>(), &g);  // skips the inactive one
    EXPECT_EQ(root.GetComponentsInChildren<enginetest::FakeGraphic>(true).size(), 2u);
    // The search begins at the object itself; root has no such component.
    EXPECT_EQ(on.GetComponentInParent<enginetest::FakeGraphic>(), &g);
    EXPECT_EQ(root.GetComponent<enginetest::FakeGraphic>(), nullptr);
    EXPECT_EQ(scene.FindComponent<enginetest::FakeGraphic>(), &g);
}

TEST_F(EngineTest, RunSecondsCountsScaledGameTime) {
    // Four frames of 0.25 s make one second. At half speed each frame adds 0.125 s, so the same
    // second takes eight.
    EXPECT_EQ(loop.RunSeconds(1.0, 0.25f), 4);
    engine::Time::SetTimeScale(0.5f);
    EXPECT_EQ(loop.RunSeconds(1.0, 0.25f), 8);
    EXPECT_EQ(loop.RunSeconds(0.3, 0.1f), 6);  // 0.05 s per frame
    engine::Time::SetTimeScale(0.0f);
    // At scale zero game time never advances, so the frame limit in the third argument ends the
    // run.
    EXPECT_EQ(loop.RunSeconds(1.0, 0.25f, 50), 50);  // a paused game cannot hang a script
    // 4 + 8 + 6 + 50 = 68, so paused frames are counted too.
    EXPECT_EQ(engine::Time::FrameCount(), 68);
    // A hitch is clamped, so one frame never jumps further than the limit.
    engine::Time::SetTimeScale(1.0f);
    loop.Tick(5.0f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), engine::Time::MaxDeltaTime());
}

}  // namespace
