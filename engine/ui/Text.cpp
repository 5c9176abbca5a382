#include "engine/ui/Text.h"

#include <SDL.h>

#include "engine/render/Renderer.h"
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
    Key key{text, Style(), boxSize.x, boxSize.y};
    if (haveLayout_ && key == layoutKey_) return false;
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
    Key key{text, Style(), maxWidth, 0};
    if (!haveMeasure_ || !(key == measureKey_)) {
        measured_ = MeasureText(key.text, key.style, maxWidth);
        measureKey_ = std::move(key);
        haveMeasure_ = true;
    }
    return measured_;
}

void Text::Draw(Renderer& renderer, const CanvasFrame& frame, float groupAlpha) {
    if (text.empty()) return;
    const bool changed = Relayout(frame.size);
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
