// Lookup by name and path, scene reload with survivors, templates, layout.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Rect;
using engine::Vec2;
using enginetest::EngineTest;

TEST_F(EngineTest, FindByNameAndPathTakesTheFirstInHierarchyOrder) {
    // Main/PopConvert/ad, Main/Other/PopConvert/ad (hidden), Main/ad
    GameObject& main = scene.CreateObject("Main");
    GameObject& pop = main.AddChild("PopConvert");
    GameObject& ad = pop.AddChild("ad");
    GameObject& other = main.AddChild("Other");
    GameObject& ad2 = other.AddChild("PopConvert").AddChild("ad");
    GameObject& ad3 = main.AddChild("ad");
    other.SetActive(false);

    struct Case {
        const char* path;
        bool activeOnly;
        GameObject* expected;
    };
    const Case cases[] = {
        {"ad", true, &ad},  // depth-first: Main/PopConvert/ad comes before Main/ad
        {"PopConvert/ad", true, &ad},
        {"Main/ad", true, &ad3},
        {"/Main/PopConvert/ad", true, &ad},
        {"/PopConvert/ad", true, nullptr},  // anchored at a root
        {"Other/PopConvert/ad", true, nullptr},  // inactive
        {"Other/PopConvert/ad", false, &ad2},
        {"nothing", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Find(c.path, c.activeOnly), c.expected) << c.path;

    // Relative lookup walks direct children only, inactive ones included.
    EXPECT_EQ(main.Find("PopConvert/ad"), &ad);
    EXPECT_EQ(main.Find("Other/PopConvert/ad"), &ad2);
    EXPECT_EQ(main.Find("ad"), &ad3);
    EXPECT_EQ(main.Find("PopConvert/missing"), nullptr);
    EXPECT_EQ(main.FindInChildren("ad"), &ad);
    EXPECT_EQ(ad2.Path(), "Main/Other/PopConvert/ad");
}

TEST_F(EngineTest, ReloadKeepsSurvivorsAndRebuilds) {
    int builds = 0;
    struct Manager : Component {
        std::vector<std::string>* journal;
        explicit Manager(std::vector<std::string>* j) : journal(j) {}
        void OnDestroy() override { journal->push_back("manager destroyed"); }
    };
    scene.SetBuilder([&](engine::Scene& s) {
        ++builds;
        s.CreateObject("Screen").AddChild("Button");
    });
    scene.Reload();  // outside a frame: at once
    ASSERT_EQ(builds, 1);
    GameObject& keeper = scene.CreateObject("Screen").AddChild("Manager");  // a nested one too
    keeper.AddComponent<Manager>(&journal);
    scene.DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper.parent(), nullptr);  // moved to the roots
    Handle<GameObject> oldButton = scene.Find("Screen/Button");
    ASSERT_TRUE(oldButton);

    // Asked for during a frame, it happens at that frame's end.
    struct Resetter : Component {
        void Update() override { scene().Reload(); }
    };
    GameObject& resetter = scene.CreateObject("Resetter");
    resetter.AddComponent<Resetter>();
    bool pendingSeenByCommit = true;
    loop.AddEndOfFrameHook([&] { pendingSeenByCommit = scene.reloadPending(); });
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(pendingSeenByCommit);  // done before the storage commit
    EXPECT_FALSE(oldButton);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.Find("Manager"), &keeper);
    EXPECT_NE(scene.Find("Screen/Button"), nullptr);
    EXPECT_EQ(scene.Find("Resetter"), nullptr);
    ASSERT_EQ(scene.rootCount(), 2u);  // the survivor first, then the new scene
    EXPECT_EQ(&scene.root(0), &keeper);
}

// A row that points at its own text child, as screen components do.
struct Row : Component {
    GameObject* label = nullptr;
    bool labelSetBeforeAwake = false;
    void Awake() override { labelSetBeforeAwake = label != nullptr; }
};

TEST_F(EngineTest, TemplateCopiesPointAtTheirOwnChildren) {
    GameObject& list = scene.CreateObject("List");
    GameObject& original = engine::MakeTemplate(&list, "RowTemplate", [](GameObject& o) {
        GameObject& label = o.AddChild("Label");
        o.AddComponent<Row>().label = &label;
    });
    EXPECT_FALSE(original.activeSelf());  // hidden by default
    original.SetRect(10, 20, 300, 40);

    GameObject& a = engine::Instantiate(original, *original.parent());
    a.SetActive(true);
    GameObject& b = engine::Instantiate(a, list);  // copies of copies work too
    for (GameObject* copy : {&a, &b}) {
        Row* row = copy->GetComponent<Row>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->label, copy->Find("Label"));
        EXPECT_NE(row->label, original.Find("Label"));
        EXPECT_TRUE(row->labelSetBeforeAwake);  // built while inactive
        EXPECT_EQ(copy->name(), "RowTemplate");
        EXPECT_EQ(copy->parent(), &list);
        EXPECT_EQ(copy->WorldRect(), original.WorldRect());
    }
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());  // the active flag of what was copied
    EXPECT_FALSE(engine::Instantiate(original, list).activeSelf());
    EXPECT_EQ(list.childCount(), 4u);

    // Destroying a copy leaves the original and its children alone.
    a.Destroy();
    Frames(1);
    EXPECT_EQ(original.GetComponent<Row>()->label, original.Find("Label"));
    EXPECT_EQ(list.childCount(), 3u);

    EXPECT_THROW(engine::Instantiate(list, list), std::invalid_argument);
}

TEST_F(EngineTest, RectLayoutInCanvasCoordinates) {
    GameObject& panel = scene.CreateObject("Panel");
    panel.SetRect(100, 50, 800, 600);
    EXPECT_EQ(panel.WorldRect(), (Rect{100, 50, 800, 600}));

    GameObject& fill = panel.AddChild("Fill");
    fill.Stretch(10, 20, 30, 40);
    EXPECT_EQ(fill.WorldRect(), (Rect{110, 70, 760, 540}));
    EXPECT_EQ(fill.Size(), (Vec2{760, 540}));

    // Anchored at the parent's bottom-right corner, pivot there too.
    GameObject& corner = panel.AddChild("Corner");
    corner.rect().anchorMin = corner.rect().anchorMax = {1, 1};
    corner.rect().pivot = {1, 1};
    corner.rect().sizeDelta = {50, 30};
    corner.rect().anchoredPosition = {-5, -5};
    EXPECT_EQ(corner.WorldRect(), (Rect{845, 615, 50, 30}));

    // Scale works about the pivot and carries to children.
    GameObject& badge = panel.AddChild("Badge");
    badge.SetRect(0, 0, 100, 100);  // pivot at its centre (50, 50)
    badge.rect().localScale = {2, 2};
    EXPECT_EQ(badge.WorldRect(), (Rect{50, 0, 200, 200}));
    GameObject& dot = badge.AddChild("Dot");
    dot.SetRect(10, 10, 10, 10);
    dot.rect().pivot = {0, 0};
    dot.SetRect(10, 10, 10, 10);
    EXPECT_EQ(dot.WorldRect(), (Rect{70, 20, 20, 20}));

    // SetSize honours stretching anchors.
    fill.SetSize({100, 100});
    EXPECT_EQ(fill.Size(), (Vec2{100, 100}));
    // A root is laid out on the 1920x1080 canvas.
    GameObject& full = scene.CreateObject("Full");
    full.Stretch();
    EXPECT_EQ(full.WorldRect(), (Rect{0, 0, 1920, 1080}));
}

}  // namespace
