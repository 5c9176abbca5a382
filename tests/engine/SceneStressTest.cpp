// Random scene churn under a fixed seed: objects made, shown, hidden, moved and
// destroyed from the outside and from inside hooks, with routines and tweens
// running. After every frame the lifecycle bookkeeping must add up; the
// sanitizer build checks that nothing dangles.

#include <map>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Random.h"
#include "engine/scene/Routine.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Component;
using engine::GameObject;
using enginetest::EngineTest;

// Applies random operations to a scene for 1500 frames and checks after each one that flags and
// hook counts agree. Each Probe tallies its hooks under its id in a map that outlives it, so
// destroyed components can still be judged at the end. Churn comes from the test loop between
// frames and from the probes' own Update and routines within them. All draws share one generator,
// so adding or reordering a draw changes everything that follows. The test must clear the tallies
// and seed the generator before it makes a probe.
struct Counts {
    int awake = 0, enable = 0, disable = 0, start = 0, destroy = 0;
    int updatesBeforeStart = 0;
    // Cleared by the destructor, not by OnDestroy, so a component freed without its hook can be
    // told apart.
    bool alive = true;
};

// A std::map keeps references to entries valid while others are inserted, so a Counts& survives
// new probes being made.
std::map<int, Counts>& Stats() {
    static std::map<int, Counts> stats;
    return stats;
}

engine::FastRng& Rng() {
    static engine::FastRng rng(1);
    return rng;
}

class Probe : public Component {
public:
    // Creates the entry at once, so a probe that never wakes is still in the final check, with
    // zero counts.
    explicit Probe(int id) : id_(id) { Stats()[id]; }
    ~Probe() override { Stats()[id_].alive = false; }
    int id() const { return id_; }

    engine::Routine Wander() {
        for (;;) {
            // Suspends on every pass; without it the endless loop would never hand control back.
            co_await engine::NextFrame();
            if (Rng().Below(4) == 0) co_await engine::WaitSeconds{0.05f};
            // This can hide the very object whose routine is running.
            if (Rng().Below(50) == 0 && gameObject().parent()) gameObject().parent()->SetActive(!gameObject().parent()->activeSelf());
        }
    }

protected:
    void Awake() override { ++Stats()[id_].awake; }
    void OnEnable() override { ++Stats()[id_].enable; }
    void OnDisable() override { ++Stats()[id_].disable; }
    void Start() override {
        ++Stats()[id_].start;
        if (Rng().Below(2) == 0) StartRoutine(Wander());
    }
    void Update() override {
        Counts& c = Stats()[id_];
        if (c.start == 0) ++c.updatesBeforeStart;
        // Churn from inside the frame too.
        const auto roll = Rng().Below(200);
        // One roll picks at most one action, and 194 of the 200 values do nothing. Reload needs a
        // second draw, making it 1 in 4000 updates, and DontDestroyOnLoad 1 in 1000.
        if (roll == 0) gameObject().Destroy();
        else if (roll == 1 && gameObject().childCount() > 0) gameObject().child(0).SetActive(false);
        else if (roll == 2) gameObject().AddChild("Born").AddComponent<Probe>(1000000 + static_cast<int>(Rng().Below(1 << 30)));
        else if (roll == 3) gameObject().SetAsFirstSibling();
        else if (roll == 4 && Rng().Below(20) == 0) scene().Reload();
        else if (roll == 5 && Rng().Below(5) == 0) scene().DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override { ++Stats()[id_].destroy; }

private:
    int id_;
};

// Appends parents before children, hidden ones included. The pointers hold only until a frame or a
// reload frees objects.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) Collect(o.child(i), out);
}

TEST_F(EngineTest, RandomChurnKeepsTheLifecycleConsistent) {
    Stats().clear();
    Rng().Seed(20261222);
    // Ids made here stay at or below 18000 (1500 frames, 6 operations, 2 probes each), clear of
    // those from 1000000 up that probes give to their own children.
    int nextId = 1;
    std::vector<GameObject*> all;
    for (int frame = 0; frame < 1500; ++frame) {
        all.clear();
        for (std::size_t i = 0; i < scene.rootCount(); ++i) Collect(scene.root(i), all);
        bool reloaded = false;  // outside a frame a reload is immediate: `all` is stale after it
        for (int op = 0; op < 6 && !reloaded; ++op) {
            GameObject* pick = all.empty() ? nullptr : all[Rng().Below(static_cast<std::uint32_t>(all.size()))];
            // Destroy is deferred, so a doomed object's pointer is still valid here, but it is
            // left alone and the operation is used up.
            if (pick && pick->pendingDestroy()) continue;
            switch (Rng().Below(8)) {
                case 0:
                case 1: {
                    GameObject& o = scene.CreateObject("O", Rng().Below(4) == 0 ? nullptr : pick);
                    // Hidden before its probes are added, so their Awake waits until the object is
                    // first shown.
                    if (Rng().Below(3) == 0) o.SetActive(false);
                    for (std::uint32_t k = Rng().Below(3); k > 0; --k) o.AddComponent<Probe>(nextId++);
                    break;
                }
                case 2: if (pick) pick->SetActive(!pick->activeSelf()); break;
                case 3: if (pick) pick->Destroy(); break;
                case 4:
                    if (pick && pick->componentCount() > 0) {
                        Component& c = pick->component(Rng().Below(static_cast<std::uint32_t>(pick->componentCount())));
                        if (Rng().Below(3) == 0) c.Destroy();
                        else c.SetEnabled(!c.enabled());
                    }
                    break;
                case 5: {
                    GameObject* to = all.empty() ? nullptr : all[Rng().Below(static_cast<std::uint32_t>(all.size()))];
                    // Moving an object below its own descendant would form a loop, so such targets
                    // are passed over.
                    if (pick && to && !to->IsChildOf(*pick) && !to->pendingDestroy()) pick->SetParent(to);
                    break;
                }
                case 6:
                    // Nothing here stops the tween, so its target may be destroyed while it is
                    // still running.
                    if (pick) engine::tween::MoveX(*pick, 10.0f, 0.2f).SetLoops(Rng().Below(2) ? 2 : -1);
                    break;
                case 7:
                    if (Rng().Below(40) == 0) {
                        scene.Reload();
                        reloaded = true;
                    }
                    break;
            }
        }
        Frames(1, 1.0f / 30);

        // Active flags follow the hierarchy; live components are exactly the
        // enabled ones on active objects; enables and disables pair up.
        all.clear();
        for (std::size_t i = 0; i < scene.rootCount(); ++i) Collect(scene.root(i), all);
        for (GameObject* o : all) {
            // A root counts as having an active parent, so its own flag alone decides.
            const bool parentActive = o->parent() ? o->parent()->activeInHierarchy() : true;
            ASSERT_EQ(o->activeInHierarchy(), o->activeSelf() && parentActive) << o->Path();
            for (std::size_t i = 0; i < o->componentCount(); ++i) {
                auto* p = dynamic_cast<Probe*>(&o->component(i));
                if (!p) continue;
                const Counts& c = Stats()[p->id()];
                ASSERT_EQ(p->isActiveAndEnabled(), p->enabled() && o->activeInHierarchy());
                // Shown, hidden and shown again gives 2 - 1 = 1; a doubled or missed hook breaks
                // the balance.
                ASSERT_EQ(c.enable - c.disable, p->isActiveAndEnabled() ? 1 : 0) << p->id();
                // On an active object even a disabled probe must have woken once. On an inactive
                // one the count is compared with itself, so either 0 or 1 passes.
                ASSERT_EQ(c.awake, o->activeInHierarchy() ? 1 : c.awake);
            }
        }
    }
    // Every component that ever woke got exactly one destroy hook once gone;
    // Start came at most once and always before the first Update.
    scene.Reload();
    for (const auto& [id, c] : Stats()) {
        EXPECT_LE(c.awake, 1) << id;
        EXPECT_LE(c.start, 1) << id;
        EXPECT_EQ(c.updatesBeforeStart, 0) << id;
        // Objects kept by DontDestroyOnLoad survive the reload and have no destroy hook yet, so
        // only freed probes are held to the pairing.
        if (!c.alive) {
            EXPECT_EQ(c.destroy, c.awake) << id;
            EXPECT_EQ(c.enable, c.disable) << id;
        }
    }
    // Guards against a run that passes because little happened: about 9000 operations, a quarter
    // of them creating one probe on average, give roughly 2250 before skips.
    EXPECT_GT(Stats().size(), 1000u);
}

}  // namespace
