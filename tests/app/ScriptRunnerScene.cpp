/*
 * Builds a small menu scene entirely in code: a starry backdrop, a title, and a panel with a wish
 * button, a name field, a language list and a volume slider. Two helpers create the repeated text
 * and button objects and return the component, so the builder can adjust it or attach listeners.
 * Positions are written for a 1920 by 1080 layout, with each child placed relative to its parent.
 * After building, the only behaviour added here is the button's listener, which keeps its own
 * count and rewrites the counter text.
 */
#include "tests/app/ScriptRunnerScene.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace glimmer_test {

using namespace engine;

namespace {

const Color kPanel{0.11f, 0.12f, 0.20f, 1.0f};
const Color kAccent{0.95f, 0.78f, 0.36f, 1.0f};
const Color kControl{0.22f, 0.24f, 0.36f, 1.0f};

Color Hex(const char* hex) {
    Color c;
    Color::FromHex(hex, std::char_traits<char>::length(hex), c);
    return c;
}

// The text sits on a new child stretched over the parent, so the parent's rectangle decides where
// it appears. Callers restyle it through the returned reference.
Text& AddText(GameObject& parent, const std::string& name, const std::string& text, int size, TextAnchor align) {
    GameObject& o = parent.AddChild(name);
    o.Stretch();
    auto& t = o.AddComponent<Text>(text);
    t.fontSize = size;
    t.alignment = align;
    return t;
}

Button& AddButton(GameObject& parent, const std::string& name, const std::string& label, float x, float y, float w, float h) {
    GameObject& o = parent.AddChild(name);
    o.SetRect(x, y, w, h);
    auto& img = o.AddComponent<Image>();
    img.color = kAccent;
    // Half the height rounds the ends fully: a button 100 high gets a radius of 50.
    img.cornerRadius = h * 0.5f;
    auto& b = o.AddComponent<Button>();
    // The image belongs to the same object as the button, so the pointer stays valid as long as
    // that object keeps both.
    b.targetGraphic = &img;
    Text& t = AddText(o, "Label", label, 40, TextAnchor::MiddleCenter);
    t.color = Hex("#2A1F3D");
    t.bold = true;
    return b;
}

}  // namespace

void BuildScriptRunnerScene(Scene& scene) {
    GameObject& root = scene.CreateObject("MainScene");
    root.Stretch();
    // A night-sky backdrop: two bands and a soft horizon.
    auto& sky = root.AddComponent<Image>();
    sky.color = Color(0.07f, 0.08f, 0.16f, 1.0f);
    GameObject& horizon = root.AddChild("Horizon");
    horizon.SetRect(0, 640, 1920, 440);
    horizon.AddComponent<Image>().color = Color(0.16f, 0.12f, 0.28f, 1.0f);
    // Multiplying by fixed steps and wrapping scatters the stars the same way on every run. Star 2
    // gets x = 794 + 20 = 814 and y = 346 + 20 = 366 and is drawn; star 1 lands at 417, 193,
    // inside the area kept clear, and is skipped. y stays below 620, so even the largest star ends
    // above the horizon band at 640.
    for (int i = 0; i < 24; ++i) {
        const float x = static_cast<float>((i * 397) % 1880 + 20);
        const float y = static_cast<float>((i * 173) % 600 + 20);
        // Keep the title and its line clear.
        if (x > 280 && x < 1640 && y > 70 && y < 320) continue;
        GameObject& star = root.AddChild("Star" + std::to_string(i));
        // Sizes cycle through 4, 7 and 10, and a radius of half the size makes each star a disc.
        const float s = static_cast<float>(4 + (i % 3) * 3);
        star.SetRect(x, y, s, s);
        auto& dot = star.AddComponent<Image>();
        dot.color = Color(1.0f, 0.95f, 0.8f, 0.85f);
        dot.cornerRadius = s * 0.5f;
        dot.raycastTarget = false;
    }

    GameObject& title = root.AddChild("Title");
    title.SetRect(0, 90, 1920, 160);
    Text& titleText = AddText(title, "TitleText", "Glimmerfold", 120, TextAnchor::MiddleCenter);
    titleText.bold = true;
    titleText.color = kAccent;

    GameObject& subtitle = root.AddChild("Subtitle");
    subtitle.SetRect(360, 250, 1200, 60);
    AddText(subtitle, "SubtitleText",
            "Make a wish under the <color=#FFD66B>golden</color> stars, keep what the <color=#7FD8FF>tide</color> brings",
            38, TextAnchor::MiddleCenter);

    GameObject& panel = root.AddChild("Panel");
    // Centred across the screen: (1920 - 800) / 2 = 560. The button and the column inside are
    // centred in the panel's 800 in the same way, at 200 and 100.
    panel.SetRect(560, 350, 800, 620);
    auto& panelImg = panel.AddComponent<Image>();
    panelImg.color = kPanel;
    panelImg.cornerRadius = 28;

    GameObject& counter = panel.AddChild("WishCounter");
    counter.SetRect(40, 40, 720, 70);
    AddText(counter, "CounterText", "No wishes yet", 44, TextAnchor::MiddleCenter).color = Color(0.92f, 0.93f, 1.0f, 1.0f);

    Button& wish = AddButton(panel, "WishButton", "Make a wish", 200, 130, 400, 100);
    // The listener may outlive the counter, so it holds a handle and checks it on every click
    // instead of keeping a reference.
    Handle<GameObject> counterHandle(&counter);
    // The count is shared so that copies of the listener all raise the same number. Each build of
    // the scene starts again from zero.
    auto count = std::make_shared<int>(0);
    wish.onClick.AddListener([counterHandle, count] {
        GameObject* c = counterHandle.get();
        if (c == nullptr) return;
        ++*count;
        // The search has to include children, because AddText put the text on a child of the
        // counter and not on the counter itself.
        if (auto* t = c->GetComponentInChildren<Text>()) {
            t->text = "Wishes made: <color=#FFD66B>" + std::to_string(*count) + "</color>";
        }
    });

    // A name field, a choice and a volume slider, in a column.
    GameObject& column = panel.AddChild("Controls");
    column.SetRect(100, 270, 600, 320);
    auto& layout = column.AddComponent<VerticalLayoutGroup>();
    // The three rows are 80, 80 and 50 high; with two gaps of 24 they take 258 of the column's
    // 320.
    layout.spacing = 24;
    layout.childControlWidth = true;
    layout.childForceExpandWidth = true;

    GameObject& name = column.AddChild("NameField");
    name.SetRect(0, 0, 600, 80);
    auto& nameBg = name.AddComponent<Image>();
    nameBg.color = kControl;
    nameBg.cornerRadius = 12;
    auto& field = name.AddComponent<InputField>();
    field.characterLimit = 16;
    Text& placeholder = AddText(name, "Placeholder", "Your name", 34, TextAnchor::MiddleLeft);
    // The placeholder and the typed text get the same inset of 24 on the left and right, so the
    // text does not shift when one replaces the other.
    placeholder.gameObject().Stretch(24, 0, 24, 0);
    placeholder.color = Color(1, 1, 1, 0.4f);
    placeholder.italic = true;
    Text& typed = AddText(name, "Typed", "", 34, TextAnchor::MiddleLeft);
    typed.gameObject().Stretch(24, 0, 24, 0);
    // Without wrapping, a long name stays on the field's single line.
    typed.wrap = false;
    field.textComponent = &typed;
    field.placeholder = &placeholder.gameObject();

    GameObject& language = column.AddChild("LanguageDropdown");
    language.SetRect(0, 0, 600, 80);
    auto& langBg = language.AddComponent<Image>();
    langBg.color = kControl;
    langBg.cornerRadius = 12;
    auto& dropdown = language.AddComponent<Dropdown>();
    Text& caption = AddText(language, "Caption", "", 34, TextAnchor::MiddleLeft);
    caption.gameObject().Stretch(24, 0, 24, 0);
    // The caption is connected before the options are added, and nothing here writes its text.
    dropdown.captionText = &caption;
    dropdown.AddOptions({"English", "Français", "日本語", "한국어", "ภาษาไทย", "Русский", "Tiếng Việt", "简体中文"});

    GameObject& volume = column.AddChild("VolumeSlider");
    volume.SetRect(0, 0, 600, 50);
    auto& track = volume.AddComponent<Image>();
    track.color = kControl;
    track.cornerRadius = 25;
    auto& slider = volume.AddComponent<Slider>();
    GameObject& fill = volume.AddChild("Fill");
    fill.Stretch();
    auto& fillImg = fill.AddComponent<Image>();
    fillImg.color = Color(0.49f, 0.85f, 1.0f, 1.0f);
    fillImg.cornerRadius = 25;
    // Keeps the fill out of pointer hits, leaving them to the track image beneath it.
    fillImg.raycastTarget = false;
    // The fill is attached before the value is set, so it is already known when the slider takes
    // its starting position of 0.6.
    slider.fillRect = &fill;
    slider.SetValueWithoutNotify(0.6f);

    GameObject& footer = root.AddChild("Footer");
    footer.SetRect(0, 1000, 1920, 60);
    // GLIMMER_VERSION must be a string literal macro, since it is joined to its neighbours at
    // compile time.
    AddText(footer, "FooterText", "v" GLIMMER_VERSION " · a wish simulator", 26, TextAnchor::MiddleCenter).color =
        Color(1, 1, 1, 0.5f);
}

}  // namespace glimmer_test
