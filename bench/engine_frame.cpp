// One frame of a busy screen: updates, layout and the off-screen render of
// 1,000 widgets, 200 of them text labels. Labels whose text does not change
// must cost a texture copy, not a layout: layouts_per_frame reports it.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// 8 panels x 25 cells; a cell is a button (image), an icon, a filled bar and
// a label: 8 + 200 * 4 = 808 widgets, plus 192 decorations = 1,000.
int BuildScreen(Scene& scene) {
    int widgets = 0;
    GameObject& root = scene.CreateObject("Screen");
    // The root's image counts too, so the running total is 1 + 8 + 200 * 4 = 809 after the panels,
    // and the dot loop at the end supplies the other 191.
    root.Stretch();
    root.AddComponent<Image>().color = Color(0.08f, 0.08f, 0.14f, 1);
    ++widgets;
    for (int p = 0; p < 8; ++p) {
        GameObject& panel = root.AddChild("Panel" + std::to_string(p));
        // Four columns and two rows: p % 4 picks the column and the integer division p / 4 the
        // row. Panel 7 lands at x = 20 + 3 * 475 = 1445, y = 20 + 530 = 550, which leaves gaps of
        // 15 between panels.
        panel.SetRect(20.0f + static_cast<float>(p % 4) * 475.0f, 20.0f + static_cast<float>(p / 4) * 530.0f, 460, 515);
        auto& bg = panel.AddComponent<Image>();
        bg.color = Color(0.15f, 0.16f, 0.26f, 1);
        bg.cornerRadius = 16;
        panel.AddComponent<CanvasGroup>();  // opaque, as between fades
        auto& grid = panel.AddComponent<GridLayoutGroup>();
        grid.cellSize = {85, 95};
        grid.spacing = {5, 5};
        grid.padding = {10, 10, 10, 10};
        grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // Five columns turn the 25 cells into five rows: 5 * 95 + 4 * 5 of spacing + 20 of padding
        // = 515, the panel's height. The cells set no rect of their own, so their places depend on
        // this grid.
        grid.constraintCount = 5;
        ++widgets;
        for (int c = 0; c < 25; ++c) {
            GameObject& cell = panel.AddChild("Cell" + std::to_string(c));
            auto& img = cell.AddComponent<Image>();
            img.color = Color(0.25f, 0.27f, 0.40f, 1);
            img.cornerRadius = 8;
            // The button keeps a pointer to the cell's image, so img has to be a reference to the
            // component itself and not a local copy.
            cell.AddComponent<Button>().targetGraphic = &img;
            GameObject& icon = cell.AddChild("Icon");
            icon.SetRect(20, 8, 45, 45);
            icon.AddComponent<Image>().color = Color(0.9f, 0.7f, 0.3f, 1);
            GameObject& bar = cell.AddChild("Bar");
            bar.SetRect(8, 58, 69, 6);
            auto& fill = bar.AddComponent<Image>();
            fill.type = Image::Type::Filled;
            // Fills run from 0.0 to 0.9 and repeat every ten cells: cell 13 gets 3 / 10 = 0.3, and
            // cells 0, 10 and 20 start empty.
            fill.fillAmount = static_cast<float>(c % 10) / 10.0f;
            fill.color = Color(0.4f, 0.85f, 1, 1);
            GameObject& label = cell.AddChild("Label");
            label.SetRect(0, 66, 85, 28);
            // The number runs from 0 to 199 across the panels, so no two labels share a text;
            // panel 2, cell 4 shows 54. The colour tag gives each label two colours.
            auto& t = label.AddComponent<Text>("Lv. <color=#FFD66B>" + std::to_string(p * 25 + c) + "</color>");
            t.fontSize = 20;
            t.alignment = TextAnchor::MiddleCenter;
            widgets += 4;
        }
    }
    // The loop is bounded by the widget total and not by d, so changing the panels or cells
    // changes the number of dots and the screen still ends at 1,000, unless the panels alone
    // exceed that.
    for (int d = 0; widgets < 1000; ++d, ++widgets) {
        GameObject& dot = root.AddChild("Dot" + std::to_string(d));
        dot.SetRect(static_cast<float>((d * 37) % 1900), 1065.0f + static_cast<float>(d % 2) * 6, 8, 8);
        dot.AddComponent<Image>().color = Color(1, 1, 1, 0.6f);
    }
    return widgets;
}

void BM_EngineFrame(benchmark::State& state) {
    std::string error;
    Time::Reset();
    auto host = Host::Create({}, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int widgets = BuildScreen(host->scene());
    host->Frames(3);  // warm: starts run, text laid out once
    // The counts are read after the warm-up and subtracted later, so the first layouts and
    // rasterisations stay out of the per-frame figures.
    const auto layoutsBefore = TextStats().layouts;
    const auto rastersBefore = TextStats().rasterisations;
    const auto callsBefore = host->renderer().DrawCalls();
    for (auto _ : state) {
        // A fixed step of 1/60 s advances the screen equally on each iteration, however long the
        // frame really took.
        host->loop().Tick(1.0f / 60.0f);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["widgets"] = widgets;
    // Division in double keeps rare work visible: 50 layouts over 1,000 frames report 0.05, where
    // integers would give 0. Laying out all 200 labels on each frame would report 200.
    state.counters["layouts_per_frame"] = static_cast<double>(TextStats().layouts - layoutsBefore) / frames;
    state.counters["draws_per_frame"] = static_cast<double>(host->renderer().DrawCalls() - callsBefore) / frames;
    state.counters["rasters_per_frame"] = static_cast<double>(TextStats().rasterisations - rastersBefore) / frames;
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
