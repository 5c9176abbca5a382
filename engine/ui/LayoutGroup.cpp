/*
 * Computes sizes and positions for rows, columns and grids. Sizes are asked for upwards: a group's
 * preferred size comes from LayoutRebuilder::PreferredSize on its children, which goes back into
 * any nested group. Positions are handed down: the rebuild resizes a fitted object, lets its group
 * place the children, then descends into them, so a group reads a rect its parent has already
 * settled. Measuring and placing both go through LayoutChildren, whose list belongs to the group
 * and is refilled by each call.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Share of the free room that goes before the content: 0, 0.5 or 1. Relies on the anchors being
// numbered row by row, three to a row: value 5 is column 2 (1.0) and row 1 (0.5).
float AlignFraction(TextAnchor a, bool vertical) {
    const int i = static_cast<int>(a);
    return static_cast<float>(vertical ? i / 3 : i % 3) * 0.5f;
}

void Place(GameObject& child, Vec2 topLeft, Vec2 size, Vec2 parentSize) {
    RectTransform& rt = child.rect();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0, 0};
    rt.SetSize(size, parentSize);
    rt.SetTopLeft(topLeft, parentSize);
}

}  // namespace

const std::vector<GameObject*>& LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*>& out = children_;
    out.clear();
    const GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        GameObject& c = self.child(i);
        if (!c.activeSelf() || c.pendingDestroy()) continue;
        // ignoreLayout counts only while its LayoutElement is enabled; otherwise the child is
        // placed as usual.
        if (const auto* le = c.GetComponent<LayoutElement>(); le != nullptr && le->enabled() && le->ignoreLayout) continue;
        out.push_back(&c);
    }
    return out;
}

Vec2 LayoutRebuilder::PreferredSize(GameObject& object) {
    Vec2 size = object.Size();
    if (auto* g = object.GetComponent<LayoutGroup>(); g != nullptr && g->enabled()) {
        size = g->PreferredSize();
    } else if (auto* t = object.GetComponent<Text>(); t != nullptr && t->enabled()) {
        const float width = object.Size().x;
        const Vec2 free = t->PreferredSize(0);
        size.x = free.x;
        // A wrapped label is as tall as its lines at the width it has.
        size.y = t->wrap && width > 0 && free.x > width ? t->PreferredSize(width).y : free.y;
    }
    // Each axis is overridden on its own: width 120 with height -1 keeps the content's height.
    // Zero counts as a real size.
    if (const auto* le = object.GetComponent<LayoutElement>(); le != nullptr && le->enabled()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

// --- row / column

Vec2 LinearLayoutGroup::PreferredSize() {
    float along = 0;
    float across = 0;
    const auto& children = LayoutChildren();
    for (GameObject* c : children) {
        const Vec2 pref = LayoutRebuilder::PreferredSize(*c);
        const Vec2 cur = c->Size();
        const float w = childControlWidth ? pref.x : cur.x;
        const float h = childControlHeight ? pref.y : cur.y;
        along += vertical_ ? h : w;
        across = std::max(across, vertical_ ? w : h);
    }
    // The guard keeps the unsigned size() - 1 from wrapping round when there are no children.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    if (vertical_) return {across + padding.left + padding.right, along + padding.top + padding.bottom};
    return {along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void LinearLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    if (children.empty()) return;
    const Vec2 own = gameObject().Size();
    const float availW = own.x - padding.left - padding.right;
    const float availH = own.y - padding.top - padding.bottom;
    const float availAlong = vertical_ ? availH : availW;
    const float availAcross = vertical_ ? availW : availH;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vec2>& sizes = sizes_;  // (along, across)
    sizes.clear();
    // Sizes are gathered before anything is placed, because the spare room and the starting offset
    // depend on the total.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (GameObject* c : children) {
        const Vec2 cur = c->Size();
        const Vec2 pref = (controlAlong || controlAcross) ? LayoutRebuilder::PreferredSize(*c) : cur;
        float a = vertical_ ? (controlAlong ? pref.y : cur.y) : (controlAlong ? pref.x : cur.x);
        float x = vertical_ ? (controlAcross ? pref.x : cur.x) : (controlAcross ? pref.y : cur.y);
        if (controlAcross && expandAcross) x = availAcross;
        sizes.push_back({a, x});
        total += a;
    }
    // Spare room is split evenly: with 200 available and three children of 50 at spacing 10 (total
    // 170), each grows by 10. Children that overflow are not shrunk.
    if (controlAlong && expandAlong && total < availAlong) {
        const float extra = (availAlong - total) / static_cast<float>(children.size());
        for (auto& s : sizes) s.x += extra;
        total = availAlong;
    }
    // Zero after an expansion, since total then equals the room. Negative when the children
    // overflow and are not start-aligned: 140 centred in 100 starts at -20, spilling evenly at
    // both ends.
    float pos = (availAlong - total) * AlignFraction(childAlignment, vertical_);
    const float acrossAlign = AlignFraction(childAlignment, !vertical_);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vec2 s = sizes[i];
        const float across = (availAcross - s.y) * acrossAlign;
        if (vertical_) Place(*children[i], {padding.left + across, padding.top + pos}, {s.y, s.x}, own);
        else Place(*children[i], {padding.left + pos, padding.top + across}, {s.x, s.y}, own);
        pos += s.x + spacing;
    }
}

// --- grid

int GridLayoutGroup::Columns(std::size_t count) const {
    const int n = static_cast<int>(count);
    // The result is at least 1 on each path, as callers divide by it.
    if (n == 0) return 1;
    switch (constraint) {
        case Constraint::FixedColumnCount: return std::max(1, constraintCount);
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return std::max(1, (n + rows - 1) / rows);
        }
        case Constraint::Flexible: break;
    }
    const float avail = gameObject().Size().x - padding.left - padding.right;
    // n columns take n cells and n - 1 gaps, so one gap is added to the room before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding
    // from losing a column that just fits.
    const int fit = static_cast<int>(std::floor((avail + spacing.x) / (cellSize.x + spacing.x) + 0.001f));
    return std::clamp(fit, 1, n);
}

Vec2 GridLayoutGroup::PreferredSize() {
    const auto& children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    int cols = Columns(children.size());
    if (constraint == Constraint::Flexible) {
        // Flexible asks for the width of a roughly square block, while the height uses the columns
        // that fit the current width: 10 children ask for 4 columns, yet for 2 rows if 5 fit now.
        cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    const int colsNow = Columns(children.size());
    const int rows = n == 0 ? 0 : (n + colsNow - 1) / colsNow;
    const float w = n == 0 ? 0 : static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    const float h = rows == 0 ? 0 : static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::SetLayout() {
    const auto& children = LayoutChildren();
    if (children.empty()) return;
    const Vec2 own = gameObject().Size();
    const int cols = Columns(children.size());
    const int n = static_cast<int>(children.size());
    const int rows = (n + cols - 1) / cols;
    // Alignment goes by the cells really used: 3 children under a fixed count of 5 are centred as
    // a block of 3.
    const int usedCols = std::min(cols, n);
    const float blockW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    const float x0 = padding.left + (own.x - padding.left - padding.right - blockW) * AlignFraction(childAlignment, false);
    const float y0 = padding.top + (own.y - padding.top - padding.bottom - blockH) * AlignFraction(childAlignment, true);
    for (int i = 0; i < n; ++i) {
        const int col = i % cols;
        const int row = i / cols;
        Place(*children[static_cast<std::size_t>(i)],
              {x0 + static_cast<float>(col) * (cellSize.x + spacing.x), y0 + static_cast<float>(row) * (cellSize.y + spacing.y)},
              cellSize, own);
    }
}

// --- rebuild

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& root) {
    if (!root.activeInHierarchy() || root.pendingDestroy()) return;
    if (const auto* fit = root.GetComponent<ContentSizeFitter>(); fit != nullptr && fit->enabled()) {
        // Both axes are measured before the resize, so a wrapped label's height is for the width
        // it has now.
        const Vec2 pref = PreferredSize(root);
        Vec2 size = root.Size();
        if (fit->horizontalFit == ContentSizeFitter::Fit::PreferredSize) size.x = pref.x;
        if (fit->verticalFit == ContentSizeFitter::Fit::PreferredSize) size.y = pref.y;
        root.SetSize(size);
    }
    // Runs after the fitter, since SetLayout reads this object's size; the children follow because
    // their own layouts need the size given here.
    if (auto* group = root.GetComponent<LayoutGroup>(); group != nullptr && group->enabled()) group->SetLayout();
    for (std::size_t i = 0; i < root.childCount(); ++i) ForceRebuildLayoutImmediate(root.child(i));
}

}  // namespace engine
