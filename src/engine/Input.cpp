#include "engine/Input.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/KeyFocus.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {
// Two clicks on the same receiver within this many real seconds make a double click.
constexpr double kDoubleClickSeconds = 0.3;

bool groupsBlockRaycasts(const Node& n) {
    for (auto& c : n.components())
        if (const CanvasGroup* g = CanvasGroup::inEffect(*c); g && !g->blocksRaycasts) return false;
    return true;
}

// Most nodes never had a CanvasGroup: their answer needs no call.
inline bool blocksRaycastsHere(const Node& n) { return !n.mayHaveCanvasGroup() || groupsBlockRaycasts(n); }

inline bool isTargetHere(const Node& n) {
    if (!n.mayBeRaycastTarget()) return false;
    for (auto& c : n.components())
        if (!c->isDestroyed() && c->enabled() && c->isRaycastTarget()) return true;
    return false;
}

// Whether a node's own subtree may be entered at all.
inline bool enterable(const Node& n) { return !n.isDestroyed() && n.activeSelf() && blocksRaycastsHere(n); }

// Topmost hit in the subtree of an enterable node: later siblings and children draw over earlier
// ones and parents.
Node* hitIn(Node& n, Vec2 pos) {
    // A scroll view clips its content: nothing below it is hit outside its viewport.
    bool clipped = false;
    if (n.mayHaveScrollView())
        if (auto* sv = n.getComponent<ScrollView>(); sv && sv->enabled()) clipped = !n.containsWorldPoint(pos);
    if (!clipped) {
        const auto& children = n.children();
        for (size_t i = children.size(); i-- > 0;) {
            Node& ch = *children[i];
            if (ch.isDestroyed() || !ch.activeSelf()) continue;
            // Most nodes are leaves: their test needs no call of its own (and no group lookup
            // unless they are a target).
            if (ch.childCount() == 0) {
                if (isTargetHere(ch) && blocksRaycastsHere(ch) && ch.containsWorldPoint(pos)) return &ch;
            } else if (blocksRaycastsHere(ch)) {
                if (Node* h = hitIn(ch, pos)) return h;
            }
        }
    }
    if (isTargetHere(n) && n.containsWorldPoint(pos)) return &n;
    return nullptr;
}

// Offers the event to the components of `from` and then of each ancestor, until one takes it.
template <class Fn>
Component* bubble(Node* from, Fn&& call) {
    for (Node* n = from; n; n = n->parent()) {
        if (n->isDestroyed() || !n->activeInHierarchy()) return nullptr;
        if (!CanvasGroup::allowsInput(*n)) return nullptr;
        for (size_t i = 0; i < n->components().size(); ++i) {
            Component* c = n->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (call(*c)) return c;
        }
    }
    return nullptr;
}

// The bit of a shortcut key in the per-frame set, or -1.
int charBit(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    return -1;
}

// Whether a component may still receive the rest of a gesture it took.
bool reachable(Component* c) {
    return c && c->isActiveAndEnabled() && CanvasGroup::allowsInput(c->node());
}
}  // namespace

void Input::pointerDown(Vec2 pos) { queue_.push_back({Event::Down, pos, 0, {}}); }
void Input::pointerMove(Vec2 pos) { queue_.push_back({Event::Move, pos, 0, {}}); }
void Input::pointerUp(Vec2 pos) { queue_.push_back({Event::Up, pos, 0, {}}); }
void Input::wheel(float dy) { queue_.push_back({Event::Wheel, {}, dy, {}}); }
void Input::pressBack() { backQueued_ = true; }
void Input::textInput(const std::string& utf8) { queue_.push_back({Event::Text, {}, 0, utf8}); }
void Input::keyBackspace() { queue_.push_back({Event::Backspace, {}, 0, {}}); }
void Input::keySelectAll() { queue_.push_back({Event::SelectAll, {}, 0, {}}); }
void Input::keyEnter() { queue_.push_back({Event::Enter, {}, 0, {}}); }
void Input::keyPress(Key key) { queue_.push_back({Event::KeyPress, {}, static_cast<float>(key), {}}); }
void Input::keyChar(char c) {
    if (charBit(c) >= 0) queue_.push_back({Event::Char, {}, static_cast<float>(c), {}});
}

bool Input::takeKey(Key key) {
    const unsigned bit = 1u << static_cast<unsigned>(key);
    const bool was = (keysThisFrame_ & bit) != 0;
    keysThisFrame_ &= ~bit;
    return was;
}

bool Input::charPressed(char c) const {
    const int b = charBit(c);
    return b >= 0 && (charsThisFrame_ >> b & 1u) != 0;
}

bool Input::takeChar(char c) {
    const bool was = charPressed(c);
    if (was) charsThisFrame_ &= ~(uint64_t{1} << charBit(c));
    return was;
}

void Input::tap(Node& target) {
    if (!enabled_ || target.isDestroyed() || !target.activeInHierarchy()) return;
    const Vec2 at = target.worldRect().center();
    PointerEvent down{at, at, {}, &target, false, 1};
    Component* taker = bubble(&target, [&](Component& k) { return k.onPointerDown(down); });
    PointerEvent up{at, at, {}, &target, false, 1};
    if (taker && reachable(taker)) taker->onPointerUp(up);
    if (target.isDestroyed() || !target.activeInHierarchy()) return;
    PointerEvent click{at, at, {}, &target, false, 1};
    bubble(&target, [&](Component& k) { return k.onPointerClick(click); });
}

Node* Input::hitTest(Vec2 pos) const {
    Engine* e = Engine::tryGet();
    if (!e) return nullptr;
    // Survivors (the persistent root) draw over the scene.
    for (Node* root : {&e->persistentRoot(), &e->sceneRoot()})
        if (enterable(*root))
            if (Node* h = hitIn(*root, pos)) return h;
    return nullptr;
}

InputField* Input::focusedField() const {
    auto* f = static_cast<InputField*>(focus_.get());
    return f && f->focused() ? f : nullptr;
}

void Input::focus(InputField* field) {
    InputField* old = focusedField();
    if (old == field) return;
    focus_ = field ? field->ref<Component>() : Ref<Component>{};
    if (old) old->setFocused(false);
    if (field) field->setFocused(true);
}

void Input::routeQueued() {
    // Events a handler queues meanwhile wait for the next frame.
    batch_.swap(queue_);
    for (size_t i = 0; i < batch_.size(); ++i) {
        const Event& ev = batch_[i];
        // A field that a pop-up opened over takes no more typing: its edit ends, as a tap elsewhere
        // ends it, and the keys go to the pop-up.
        if (ev.kind == Event::Text || ev.kind == Event::Backspace || ev.kind == Event::SelectAll || ev.kind == Event::Enter ||
            ev.kind == Event::Char)
            if (auto* f = focusedField(); f && !KeyFocus::reachable(*this, f->node())) focus(nullptr);
        switch (ev.kind) {
            case Event::Down: routeDown(ev.pos); break;
            case Event::Move: routeMove(ev.pos); break;
            case Event::Up: routeUp(ev.pos); break;
            case Event::Wheel: routeWheel(ev.f); break;
            case Event::Back: backThisFrame_ = true; break;
            case Event::Text:
                if (auto* f = focusedField()) f->appendText(ev.text);
                break;
            case Event::Backspace:
                if (auto* f = focusedField()) f->backspace();
                break;
            case Event::SelectAll:
                if (auto* f = focusedField()) f->selectAll();
                break;
            case Event::Enter:
                if (auto* f = focusedField()) {
                    focus_.reset();
                    f->submit();
                    enterEndedEdit_ = true;
                }
                keysThisFrame_ |= 1u << static_cast<unsigned>(Key::Enter);
                break;
            case Event::KeyPress: keysThisFrame_ |= 1u << static_cast<unsigned>(ev.f); break;
            case Event::Char:
                // Typing into a field is text, not shortcuts.
                if (!focusedField()) charsThisFrame_ |= uint64_t{1} << charBit(static_cast<char>(ev.f));
                break;
        }
    }
    batch_.clear();
}

void Input::clear() {
    queue_.clear();
    held_ = false;
    dragging_ = false;
    dragTried_ = false;
    pressTarget_.reset();
    pressReceiver_.reset();
    dragReceiver_.reset();
    lastClickReceiver_.reset();
    focus_.reset();
}

void Input::routeDown(Vec2 pos) {
    pressedThisFrame_ = true;
    pointerPos_ = pos;
    pressPos_ = pos;
    held_ = true;
    dragging_ = false;
    dragTried_ = false;
    pressTarget_.reset();
    pressReceiver_.reset();
    dragReceiver_.reset();
    if (!enabled_) return;

    Node* hit = hitTest(pos);
    if (auto* f = focusedField(); f && (!hit || !hit->isChildOf(f->node()))) focus(nullptr);
    if (!hit) return;
    pressTarget_ = hit->ref();
    PointerEvent ev{pos, pos, {}, hit, false, 1};
    if (Component* c = bubble(hit, [&](Component& k) { return k.onPointerDown(ev); })) pressReceiver_ = c->ref();
}

void Input::routeMove(Vec2 pos) {
    Vec2 delta = pos - pointerPos_;
    pointerPos_ = pos;
    if (!held_ || !enabled_) return;
    Node* target = pressTarget_.get();
    if (!dragging_ && !dragTried_ && target && (pos - pressPos_).length() > dragThreshold) {
        dragTried_ = true;
        PointerEvent ev{pos, pressPos_, pos - pressPos_, target, true, 1};
        if (Component* c = bubble(target, [&](Component& k) { return k.onBeginDrag(ev); })) {
            dragReceiver_ = c->ref();
            dragging_ = true;
        }
        return;
    }
    if (dragging_) {
        Component* c = dragReceiver_.get();
        if (!reachable(c)) return;
        PointerEvent ev{pos, pressPos_, delta, target, true, 1};
        c->onDrag(ev);
    }
}

void Input::routeUp(Vec2 pos) {
    Vec2 delta = pos - pointerPos_;
    pointerPos_ = pos;
    if (!held_) return;
    held_ = false;
    bool wasDragging = dragging_;
    dragging_ = false;
    Ref<Node> target = pressTarget_;
    Ref<Component> receiver = pressReceiver_;
    Ref<Component> dragReceiver = dragReceiver_;
    pressTarget_.reset();
    pressReceiver_.reset();
    dragReceiver_.reset();
    if (!enabled_) return;

    PointerEvent ev{pos, pressPos_, delta, target.get(), wasDragging, 1};
    if (Component* c = receiver.get(); reachable(c)) c->onPointerUp(ev);

    if (!wasDragging && target) {
        // A click needs the release over the node that took the press (or over the pressed
        // node itself when nothing took it).
        Node* over = hitTest(pos);
        Node* pressRoot = receiver ? &receiver->node() : target.get();
        if (over && pressRoot && over->isChildOf(*pressRoot)) {
            Engine* e = Engine::tryGet();
            double now = e ? e->time().wallTime : 0;  // a person's pace, whatever the speed
            Component* taker = nullptr;
            // Peek at which component takes the click to count double clicks per receiver.
            Ref<Component> last = lastClickReceiver_;
            bool quick = now - lastClickTime_ <= kDoubleClickSeconds;
            PointerEvent click{pos, pressPos_, delta, target.get(), false, 1};
            taker = bubble(target.get(), [&](Component& k) {
                click.clickCount = (quick && last.get() == &k) ? lastClickCount_ + 1 : 1;
                return k.onPointerClick(click);
            });
            if (taker) {
                lastClickReceiver_ = taker->ref();
                lastClickCount_ = click.clickCount;
                lastClickTime_ = now;
            }
        }
    }
    if (wasDragging)
        if (Component* c = dragReceiver.get(); reachable(c)) c->onEndDrag(ev);
}

void Input::routeWheel(float dy) {
    if (!enabled_) return;
    Node* hit = hitTest(pointerPos_);
    for (Node* n = hit; n; n = n->parent()) {
        if (!CanvasGroup::allowsInput(*n)) return;
        if (auto* sv = n->getComponent<ScrollView>(); sv && sv->isActiveAndEnabled()) {
            sv->scrollWheel(dy);
            return;
        }
    }
}

}  // namespace engine
