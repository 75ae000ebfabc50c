#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {
// Edges of a node's rectangle in its parent's space (ignores rotation; scale counts).
struct Edges { float left, right, bottom, top; };
Edges edgesInParent(const Node& n) {
    Vec3 p = n.localPosition(), s = n.localScale();
    float w = n.size().x * s.x, h = n.size().y * s.y;
    return {p.x - n.pivot().x * w, p.x + (1 - n.pivot().x) * w, p.y - n.pivot().y * h, p.y + (1 - n.pivot().y) * h};
}
Edges ownEdges(const Node& n) {
    float w = n.size().x, h = n.size().y;
    return {-n.pivot().x * w, (1 - n.pivot().x) * w, -n.pivot().y * h, (1 - n.pivot().y) * h};
}
}  // namespace

void ScrollView::setContent(Node& content) {
    content_ = content.ref();
    clampContent();
}

float ScrollView::normalizedPosition() const {
    Node* c = content_.get();
    if (!c) return 0;
    Edges v = ownEdges(node()), e = edgesInParent(*c);
    if (vertical) {
        float range = (e.top - e.bottom) - (v.top - v.bottom);
        return range > 0 ? std::clamp((e.top - v.top) / range, 0.0f, 1.0f) : 0.0f;
    }
    float range = (e.right - e.left) - (v.right - v.left);
    return range > 0 ? std::clamp((v.left - e.left) / range, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::setNormalizedPosition(float p) {
    Node* c = content_.get();
    if (!c) return;
    p = std::clamp(p, 0.0f, 1.0f);
    Edges v = ownEdges(node()), e = edgesInParent(*c);
    Vec3 pos = c->localPosition();
    if (vertical) {
        float range = std::max(0.0f, (e.top - e.bottom) - (v.top - v.bottom));
        pos.y += (v.top + p * range) - e.top;
    } else {
        float range = std::max(0.0f, (e.right - e.left) - (v.right - v.left));
        pos.x += (v.left - p * range) - e.left;
    }
    c->setLocalPosition(pos);
}

void ScrollView::scrollBy(Vec2 delta) {
    Node* c = content_.get();
    if (!c) return;
    Vec3 pos = c->localPosition();
    if (vertical) pos.y += delta.y;
    if (horizontal) pos.x += delta.x;
    c->setLocalPosition(pos);
    clampContent();
}

void ScrollView::scrollWheel(float dy) {
    // Wheel up shows what lies above (or to the left).
    if (vertical) scrollBy({0, -dy * wheelStep});
    else if (horizontal) scrollBy({dy * wheelStep, 0});
}

void ScrollView::clampContent() {
    Node* c = content_.get();
    if (!c) return;
    Edges v = ownEdges(node()), e = edgesInParent(*c);
    Vec3 pos = c->localPosition();
    if (vertical) {
        float range = std::max(0.0f, (e.top - e.bottom) - (v.top - v.bottom));
        float over = e.top - v.top;  // 0 at the top, range at the bottom
        pos.y += std::clamp(over, 0.0f, range) - over;
    }
    if (horizontal) {
        float range = std::max(0.0f, (e.right - e.left) - (v.right - v.left));
        float over = v.left - e.left;
        pos.x -= std::clamp(over, 0.0f, range) - over;
    }
    c->setLocalPosition(pos);
}

// The movement that crossed the drag threshold scrolls too, so content follows the finger.
bool ScrollView::onBeginDrag(PointerEvent& ev) {
    if (!vertical && !horizontal) return false;
    return onDrag(ev);
}

bool ScrollView::onDrag(PointerEvent& ev) {
    Vec3 s = node().lossyScale();
    Vec2 d{std::fabs(s.x) > 1e-6f ? ev.delta.x / s.x : ev.delta.x, std::fabs(s.y) > 1e-6f ? ev.delta.y / s.y : ev.delta.y};
    scrollBy(d);
    return true;
}

bool ScrollView::onEndDrag(PointerEvent&) { return true; }

}  // namespace engine
