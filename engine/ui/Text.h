#pragma once
// A label. Set `text` and the style fields directly; the picture is laid out
// and rasterised again only when one of them, or the box size, changed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string initial) : text(std::move(initial)) { raycastTarget = false; }

    std::string text;
    int fontSize = 32;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;

    void Draw(Renderer& renderer, const CanvasFrame& frame, float groupAlpha) override;
    void StampDrawState(DrawStamp& stamp) const override;
    // The text and its style: what its preferred size is measured from.
    void StampLayoutState(DrawStamp& stamp) const override;

    // The text a reader sees (markup removed).
    std::string VisibleText() const { return richText ? StripRichText(text) : text; }
    // Size the text wants: unwrapped, or wrapped at maxWidth when > 0.
    Vec2 PreferredSize(float maxWidth = 0);
    // The last layout, for measuring (e.g. the input field's caret).
    const TextLayoutResult& Layout(Vec2 boxSize);

    TextStyle Style() const;

private:
    struct Key {
        std::string text;
        TextStyle style;
        float w = 0;
        float h = 0;
        bool operator==(const Key&) const = default;
    };
    bool Relayout(Vec2 boxSize);

    Key layoutKey_;
    bool haveLayout_ = false;
    TextLayoutResult layout_;
    Key pictureKey_;
    Color bakedBase_;
    std::shared_ptr<Texture> picture_;
    std::uint64_t pictureRenderer_ = 0;
    std::uint64_t pictureFonts_ = 0;
    Vec2 pictureOrigin_;
    struct Measure {
        Key key;
        Vec2 size;
        bool valid = false;
    };
    Measure freeMeasure_;
    Measure wrappedMeasure_;
};

}  // namespace engine
