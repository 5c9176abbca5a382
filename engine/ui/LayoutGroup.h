#pragma once
// Layout groups place their active children in a column, a row or a grid;
// a content-size fitter sizes its object to what its content wants. The UI
// pass re-runs every layout before drawing; call
// LayoutRebuilder::ForceRebuildLayoutImmediate when code needs the positions
// in the same frame it changed the children (e.g. to scroll to a new row).

#include "engine/scene/Component.h"
#include "engine/scene/DrawStamp.h"
#include "engine/ui/Text.h"

namespace engine {

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Overrides what a child of a layout group asks for; -1 leaves a value to
// the child's own content.
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    void StampLayoutState(DrawStamp& stamp) const override {
        stamp.Add(ignoreLayout);
        stamp.Add(Vec2{preferredWidth, preferredHeight});
        stamp.Add(Vec2{flexibleWidth, flexibleHeight});
    }
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside this object's current rect.
    virtual void SetLayout() = 0;
    // Size of this object that fits every child, padding included.
    virtual Vec2 PreferredSize() = 0;
    // Subclasses add their own settings after these.
    void StampLayoutState(DrawStamp& stamp) const override {
        stamp.Add(Vec2{padding.left, padding.right});
        stamp.Add(Vec2{padding.top, padding.bottom});
        stamp.Add(childAlignment);
    }

protected:
    // The active children that take part, in order. The returned list is
    // reused by the next call on this group.
    const std::vector<GameObject*>& LayoutChildren() const;

private:
    mutable std::vector<GameObject*> children_;
};

// A row (Horizontal) or a column (Vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Size the children along / across the axis to their preferred size
    // (off: keep the size each child has).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Spread the spare room over the children (needs childControl).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    Vec2 PreferredSize() override;
    void StampLayoutState(DrawStamp& stamp) const override {
        LayoutGroup::StampLayoutState(stamp);
        stamp.Add(vertical_);
        stamp.Add(spacing);
        stamp.Add(childControlWidth);
        stamp.Add(childControlHeight);
        stamp.Add(childForceExpandWidth);
        stamp.Add(childForceExpandHeight);
    }

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    std::vector<Vec2> sizes_;
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Cells of one size, filled row by row from the top-left.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() override;
    void StampLayoutState(DrawStamp& stamp) const override {
        LayoutGroup::StampLayoutState(stamp);
        stamp.Add(cellSize);
        stamp.Add(spacing);
        stamp.Add(constraint);
        stamp.Add(constraintCount);
    }
    // Columns the current rect (or constraint) allows for `count` children.
    int Columns(std::size_t count) const;
};

class ContentSizeFitter final : public Component {
public:
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::PreferredSize;

    void StampLayoutState(DrawStamp& stamp) const override {
        stamp.Add(horizontalFit);
        stamp.Add(verticalFit);
    }
};

class LayoutRebuilder {
public:
    // Fitters and groups of `root` and everything below it, parents first.
    static void ForceRebuildLayoutImmediate(GameObject& root);
    // What `object` asks a parent layout for: a LayoutElement's values, else
    // its own layout group's or text's preferred size, else its current size.
    static Vec2 PreferredSize(GameObject& object);
};

}  // namespace engine
