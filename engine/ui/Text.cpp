#include "engine/ui/Text.h"

#include <SDL.h>

#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRaster.h"
#include "engine/scene/GameObject.h"

namespace engine {

TextStyle Text::Style() const {
    TextStyle s;
    s.fontSize = fontSize;
    s.bold = bold;
    s.italic = italic;
    s.alignment = alignment;
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minSize;
    // Colour is applied when drawing (or baked in with markup colours), so
    // it is not part of what the layout depends on.
    s.color = Color::White();
    return s;
}

bool Text::Relayout(Vec2 boxSize) {
    // Compared field by field: building a key would copy the text every frame.
    const TextStyle style = Style();
    if (haveLayout_ && layoutKey_.text == text && layoutKey_.style == style && layoutKey_.w == boxSize.x &&
        layoutKey_.h == boxSize.y)
        return false;
    Key key{text, style, boxSize.x, boxSize.y};
    layout_ = LayoutText(key.text, key.style, key.w, key.h);
    layoutKey_ = std::move(key);
    haveLayout_ = true;
    return true;
}

const TextLayoutResult& Text::Layout(Vec2 boxSize) {
    Relayout(boxSize);
    return layout_;
}

Vec2 Text::PreferredSize(float maxWidth) {
    // Layouts ask for both the free width and the wrapped height each frame:
    // one cache slot for each, so neither evicts the other.
    Measure& m = maxWidth > 0 ? wrappedMeasure_ : freeMeasure_;
    const TextStyle style = Style();
    if (m.valid && m.key.text == text && m.key.style == style && m.key.w == maxWidth) return m.size;
    m.size = MeasureText(text, style, maxWidth);
    m.key = Key{text, style, maxWidth, 0};
    m.valid = true;
    return m.size;
}

void Text::StampDrawState(DrawStamp& stamp) const {
    Graphic::StampDrawState(stamp);
    StampLayoutState(stamp);
}

void Text::StampLayoutState(DrawStamp& stamp) const {
    stamp.Add(std::string_view(text));
    stamp.Add(fontSize);
    stamp.Add(bold);
    stamp.Add(italic);
    stamp.Add(alignment);
    stamp.Add(wrap);
    stamp.Add(richText);
    stamp.Add(lineSpacing);
    stamp.Add(bestFit);
    stamp.Add(minSize);
    // Same text, other glyph shapes: the Han variant followed the language.
    stamp.Add(FontLibrary::Shared().generation());
}

void Text::Draw(Renderer& renderer, const CanvasFrame& frame, float groupAlpha) {
    if (text.empty()) return;
    bool changed = Relayout(frame.size);
    // Same layout, other glyph shapes (the Han variant followed the language).
    const std::uint64_t fonts = FontLibrary::Shared().generation();
    if (fonts != pictureFonts_) {
        changed = true;
        pictureFonts_ = fonts;
    }
    const Color drawn = DrawColor(groupAlpha);
    if (drawn.a <= 0.0f) return;
    // Markup colours are baked into the picture with the label colour for the
    // untagged runs; plain labels are rasterised white and tinted, so a
    // colour tween costs nothing.
    const bool baked = layout_.anyColored;
    const Color base = baked ? Color(drawn.r, drawn.g, drawn.b, 1.0f) : Color::White();
    if (changed || !picture_ || pictureRenderer_ != renderer.Id() || (baked && !(base == bakedBase_))) {
        picture_.reset();
        SDL_Surface* s = RasteriseText(layout_, base, pictureOrigin_);
        if (s != nullptr) {
            std::string error;
            picture_ = renderer.UploadSurface(s, error);
            SDL_FreeSurface(s);
        }
        bakedBase_ = base;
        pictureRenderer_ = renderer.Id();
    }
    if (!picture_) return;
    const Color tint = baked ? Color(1, 1, 1, drawn.a) : drawn;
    const Rect dst{frame.origin.x + pictureOrigin_.x * frame.scale.x, frame.origin.y + pictureOrigin_.y * frame.scale.y,
                   static_cast<float>(picture_->Width()) * frame.scale.x,
                   static_cast<float>(picture_->Height()) * frame.scale.y};
    if (const auto* o = gameObject().GetComponent<Outline>(); o != nullptr && o->enabled()) {
        Color oc = o->effectColor;
        oc.a *= drawn.a;
        const Vec2 d = o->effectDistance;
        const Vec2 offsets[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
        for (const Vec2& off : offsets) renderer.DrawTexture(*picture_, nullptr, {dst.x + off.x, dst.y + off.y, dst.w, dst.h}, oc);
    }
    renderer.DrawTexture(*picture_, nullptr, dst, tint);
}

}  // namespace engine
