#include "engine/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

bool acceptsFocus(const Node& n) {
    for (auto& c : n.components())
        if (!c->isDestroyed() && c->isActiveAndEnabled() && c->acceptsKeyFocus()) return true;
    return false;
}

ScrollView* enclosingScrollView(const Node& n) {
    for (Node* p = n.parent(); p; p = p->parent())
        if (p->mayHaveScrollView())
            if (auto* sv = p->getComponent<ScrollView>(); sv && sv->isActiveAndEnabled()) return sv;
    return nullptr;
}

// Whether a tap somewhere on `n` would land on it (a 3 × 3 grid of points, so a card that the next
// card half covers still counts).
bool hitSomewhere(const Input& input, const Node& n, Rect r) {
    for (float fy : {0.5f, 0.2f, 0.8f})
        for (float fx : {0.5f, 0.2f, 0.8f}) {
            Node* h = input.hitTest({r.x + r.w * fx, r.y + r.h * fy});
            if (h && (h == &n || h->isChildOf(n))) return true;
        }
    return false;
}

bool reachableControl(const Input& input, const Node& n) {
    if (n.isDestroyed() || !n.activeInHierarchy() || !acceptsFocus(n) || !CanvasGroup::allowsInput(n)) return false;
    const Rect r = n.worldRect();
    if (r.w <= 0 || r.h <= 0) return false;
    if (hitSomewhere(input, n, r)) return true;
    // Clipped away by its scroll view: reachable when the view itself is (nothing lies over it).
    if (ScrollView* sv = enclosingScrollView(n)) return hitSomewhere(input, sv->node(), sv->node().worldRect());
    return false;
}

void collect(Node& n, std::vector<Node*>& out) {
    if (n.isDestroyed() || !n.activeSelf()) return;
    if (acceptsFocus(n)) out.push_back(&n);
    for (size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), out);
}

// Scrolls the enclosing view so that the node lies inside it.
void scrollIntoView(Node& n) {
    ScrollView* sv = enclosingScrollView(n);
    if (!sv) return;
    const Rect v = sv->node().worldRect(), r = n.worldRect();
    Vec2 d{};
    if (r.y + r.h > v.y + v.h) d.y = (v.y + v.h) - (r.y + r.h);
    else if (r.y < v.y) d.y = v.y - r.y;
    if (r.x < v.x) d.x = v.x - r.x;
    else if (r.x + r.w > v.x + v.w) d.x = (v.x + v.w) - (r.x + r.w);
    if (d.x != 0 || d.y != 0) sv->scrollBy(d);
}

float distance2(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

}  // namespace

Node* KeyFocus::focused() const { return focused_.get(); }

bool KeyFocus::reachable(const Input& input, const Node& node) { return reachableControl(input, node); }

std::optional<Rect> KeyFocus::ringRect() const {
    if (!ringVisible()) return std::nullopt;
    Rect r = focused()->worldRect();
    return Rect{r.x - kRingMargin, r.y - kRingMargin, r.w + 2 * kRingMargin, r.h + 2 * kRingMargin};
}

void KeyFocus::focus(Node& node) {
    setFocus(&node);
    visible_ = true;
}

void KeyFocus::setFocus(Node* n) {
    focused_ = n ? n->ref() : Ref<Node>{};
    if (n) scrollIntoView(*n);
}

std::vector<Node*> KeyFocus::controls(Input& input, Node& sceneRoot, Node& persistentRoot) {
    std::vector<Node*> all;
    collect(sceneRoot, all);
    collect(persistentRoot, all);
    std::vector<Node*> out;
    for (Node* n : all)
        if (reachableControl(input, *n)) out.push_back(n);
    // Reading order: rows from the top, each row from the left. A control joins a row when its
    // centre lies within half the height of the row's first control.
    std::stable_sort(out.begin(), out.end(),
                     [](Node* a, Node* b) { return a->worldRect().center().y > b->worldRect().center().y; });
    std::vector<Node*> ordered;
    for (size_t i = 0; i < out.size();) {
        const Rect first = out[i]->worldRect();
        size_t j = i + 1;
        while (j < out.size() && first.center().y - out[j]->worldRect().center().y <= first.h / 2) ++j;
        std::stable_sort(out.begin() + long(i), out.begin() + long(j),
                         [](Node* a, Node* b) { return a->worldRect().center().x < b->worldRect().center().x; });
        ordered.insert(ordered.end(), out.begin() + long(i), out.begin() + long(j));
        i = j;
    }
    return ordered;
}

Node* KeyFocus::nearestToward(const std::vector<Node*>& controls, const Node& from, Vec2 direction) {
    const Vec2 c0 = from.worldRect().center();
    Node* best = nullptr;
    float bestScore = 0;
    for (Node* n : controls) {
        if (n == &from) continue;
        const Vec2 d = n->worldRect().center() - c0;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Only what lies that way (within about 60 degrees of it) counts.
        if (along * 2.0f < across) continue;
        // Straight ahead beats a little nearer but far to the side.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = n;
            bestScore = score;
        }
    }
    return best;
}

void KeyFocus::refresh(Input& input, Node& sceneRoot, Node& persistentRoot) {
    if (input.pointerPressedThisFrame()) visible_ = false;
    if (!input.anyKeyThisFrame() && !visible_) return;

    // The focused control went away or a screen opened over it: the focus moves to the screen on
    // top (to the control nearest the old place when the old one is gone, else to the first).
    Node* f = focused();
    if (visible_ && (!f || !reachableControl(input, *f))) {
        const std::vector<Node*> list = controls(input, sceneRoot, persistentRoot);
        Node* next = nullptr;
        if (f && !f->isDestroyed() && f->activeInHierarchy() && acceptsFocus(*f)) {
            // Covered: it gets the focus back when the screen over it goes.
            covered_.push_back(f->ref());
            if (covered_.size() > kCoveredDepth) covered_.erase(covered_.begin());
        }
        // A field taking the typing keeps the focus with it.
        if (InputField* field = input.focusedField(); field && reachableControl(input, field->node())) next = &field->node();
        while (!next && !covered_.empty()) {
            Node* back = covered_.back().get();
            if (back && reachableControl(input, *back)) next = back;
            if (!back || next) covered_.pop_back();
            else break;  // still covered: a pop-up opened over another one
        }
        if (!next && !list.empty()) {
            if (f && !f->isDestroyed() && f->activeInHierarchy() && acceptsFocus(*f)) {
                next = list.front();  // covered by a screen: its first control
            } else if (f && !f->isDestroyed() && f->activeInHierarchy()) {
                // Switched off where it stands (a deck after the draw): the nearest control takes
                // the focus, not the first of the screen (which may be the way out).
                const Vec2 at = f->worldRect().center();
                next = *std::min_element(list.begin(), list.end(), [&](Node* a, Node* b) {
                    return distance2(a->worldRect().center(), at) < distance2(b->worldRect().center(), at);
                });
            } else if (lastCentre_) {
                next = *std::min_element(list.begin(), list.end(), [&](Node* a, Node* b) {
                    return distance2(a->worldRect().center(), *lastCentre_) < distance2(b->worldRect().center(), *lastCentre_);
                });
            } else {
                next = list.front();
            }
        }
        setFocus(next);
        f = next;
    }
    if (f) lastCentre_ = f->worldRect().center();
    if (move(input, sceneRoot, persistentRoot) && focused()) lastCentre_ = focused()->worldRect().center();
}

bool KeyFocus::move(Input& input, Node& sceneRoot, Node& persistentRoot) {
    using Key = Input::Key;
    const bool typing = input.focusedField() != nullptr;
    Node* f = focused();

    // A focused slider takes Left and Right.
    if (visible_ && f && (input.keyPressed(Key::Left) || input.keyPressed(Key::Right)))
        if (auto* s = f->getComponent<Slider>(); s && s->isActiveAndEnabled() && s->interactable) {
            const float step = s->wholeNumbers ? 1.0f : (s->maxValue - s->minValue) / 10.0f;
            s->setValue(s->value() + (input.takeKey(Key::Right) ? step : 0.0f) - (input.takeKey(Key::Left) ? step : 0.0f));
            return false;
        }

    const bool tab = input.takeKey(Key::Tab), backTab = input.takeKey(Key::BackTab);
    Vec2 dir{};
    if (input.takeKey(Key::Left)) dir = {-1, 0};
    else if (input.takeKey(Key::Right)) dir = {1, 0};
    else if (input.takeKey(Key::Up)) dir = {0, 1};
    else if (input.takeKey(Key::Down)) dir = {0, -1};
    const bool arrow = dir.x != 0 || dir.y != 0;
    if (tab || backTab || (arrow && !typing)) {
        const std::vector<Node*> list = controls(input, sceneRoot, persistentRoot);
        if (list.empty()) return false;
        auto at = f && visible_ ? std::find(list.begin(), list.end(), f) : list.end();
        Node* next = nullptr;
        if (at == list.end()) next = backTab ? list.back() : list.front();
        else if (tab) next = (at + 1 == list.end()) ? list.front() : *(at + 1);
        else if (backTab) next = (at == list.begin()) ? list.back() : *(at - 1);
        else next = nearestToward(list, *f, dir);
        visible_ = true;
        if (next) setFocus(next);
        // Tabbing away from a field being typed in ends its edit, as a tap elsewhere does.
        if (InputField* field = input.focusedField(); field && next && !next->isChildOf(field->node()))
            input.focus(nullptr);
        return next != nullptr;
    }

    // Enter or Space presses the control under the ring (not the Enter that ended a field's edit,
    // nor a space typed into a field).
    if (visible_ && f && !typing) {
        const bool enter = !input.enterEndedEdit() && input.takeKey(Key::Enter);
        const bool space = input.takeKey(Key::Space);
        if (enter || space) input.tap(*f);
    }
    return false;
}

}  // namespace engine
