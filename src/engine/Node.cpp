#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Nodes of a subtree in depth-first pre-order; pointers stay valid for the frame because
// memory is only released when destroyed nodes are collected.
void collectSubtree(Node& n, std::vector<Node*>& out) {
    out.push_back(&n);
    for (auto& ch : n.children()) collectSubtree(*ch, out);
}

// Lists for the walks over a subtree, which a scene runs by the hundred. A walk's hooks may start
// another walk (an onDisable that destroys a second node), so each walk borrows a list of its own
// and gives it back when it ends; the lists keep their storage from one walk to the next.
class ScratchLists {
public:
    std::vector<Node*>& borrow() {
        if (used_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<Node*>>());
        std::vector<Node*>& list = *lists_[used_++];
        list.clear();
        return list;
    }
    void giveBack() { --used_; }

private:
    std::vector<std::unique_ptr<std::vector<Node*>>> lists_;
    size_t used_ = 0;
};

struct ScratchList {
    ScratchList() : list(lists().borrow()) {}
    ~ScratchList() { lists().giveBack(); }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    static ScratchLists& lists() {
        thread_local ScratchLists all;
        return all;
    }
    std::vector<Node*>& list;
};
}  // namespace

Node::Node(std::string_view name) : name_(name) {}

Node::~Node() {
    // A node freed by its owner rather than collected (one made on the stack in a test, say)
    // must not leave its components on the engine's frame lists or start queue. A destroyed
    // node's components left them when it was destroyed (and the collection clears the queue).
    if (destroyed_) return;
    if (Engine* e = Engine::tryGet())
        for (auto& c : components_) e->forgetComponent(*c);
}

std::string Node::path() const {
    if (!parent_) return name_;
    std::vector<const Node*> chain;
    for (const Node* n = this; n->parent_; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

Node& Node::createChild(std::string_view name) {
    auto child = std::make_unique<Node>(name);
    Node& ref = *child;
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    // A child made under a dying node dies with it (it is freed with the parent's subtree).
    if (destroyed_) {
        child->destroyed_ = true;
        child->alive_.reset();
    }
    children_.push_back(std::move(child));
    return ref;
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) {
        Engine* e = Engine::tryGet();
        if (!e) return;
        newParent = &e->sceneRoot();
    }
    if (newParent == parent_ || destroyed_) return;
    if (!parent_) {
        log::warn("setParent: '{}' is a root and cannot be moved", name_);
        return;
    }
    if (newParent == this || newParent->isChildOf(*this)) {
        log::warn("setParent: '{}' cannot move under its own subtree", name_);
        return;
    }
    if (newParent->destroyed_) {
        log::warn("setParent: '{}' cannot move under the destroyed node '{}'", name_, newParent->name_);
        return;
    }

    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    float worldRotZ = localEuler_.z;
    for (const Node* p = parent_; p; p = p->parent_) worldRotZ += p->localEuler_.z;

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& u) { return u.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    markSubtreeWorldDirty();

    if (worldPositionStays) {
        Vec3 ps = newParent->lossyScale();
        float prz = 0;
        for (const Node* p = newParent; p; p = p->parent_) prz += p->localEuler_.z;
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        localEuler_.z = worldRotZ - prz;
        markSubtreeWorldDirty();
        setPosition(worldPos);
    }
    refreshActive();
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = siblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    if (from < to)
        std::rotate(s.begin() + from, s.begin() + from + 1, s.begin() + to + 1);
    else
        std::rotate(s.begin() + to, s.begin() + from, s.begin() + from + 1);
}

void Node::setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }
void Node::setAsFirstSibling() { setSiblingIndex(0); }

Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->destroyed_ && ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::findDeep(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->destroyed_) continue;
        if (ch->name_ == name) return ch.get();
        if (Node* n = ch->findDeep(name)) return n;
    }
    return nullptr;
}

bool Node::isChildOf(const Node& other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &other) return true;
    return false;
}

// --- transform ------------------------------------------------------------------------

// The body of localMatrix(), inlined into the world refresh that hit tests run node after node.
[[gnu::always_inline]] inline Affine Node::computeLocal() const {
    // Most nodes are not rotated: skip the trigonometry for them.
    float c = 1, s = 0;
    if (localEuler_.z != 0) {
        float rz = localEuler_.z * kDegToRad;
        c = std::cos(rz);
        s = std::sin(rz);
    }
    // Rotations about x and y have no depth here: they squash the rectangle (a card flip).
    float sx = localScale_.x, sy = localScale_.y;
    if (localEuler_.y != 0) sx *= std::cos(localEuler_.y * kDegToRad);
    if (localEuler_.x != 0) sy *= std::cos(localEuler_.x * kDegToRad);
    return {c * sx, s * sx, -s * sy, c * sy, localPosition_.x, localPosition_.y};
}

Affine Node::localMatrix() const { return computeLocal(); }

const Affine& Node::refreshWorld() const {
    Affine m = computeLocal();
    if (parent_) {
        // Most ancestors only translate; adding the offset gives the same floats as the full product.
        const Affine p = parent_->worldMatrix();
        if (p.a == 1 && p.b == 0 && p.c == 0 && p.d == 1) {
            m.tx += p.tx;
            m.ty += p.ty;
        } else {
            m = p * m;
        }
    }
    world_ = m;
    worldDirty_ = false;
    worldMovedOnly_ = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    return world_;
}

void Node::markSubtreeWorldDirty() {
    worldDirty_ = true;
    for (auto& ch : children_)
        if (!ch->worldDirty_) ch->markSubtreeWorldDirty();
}

Vec3 Node::position() const {
    Affine m = worldMatrix();
    float z = 0;
    for (const Node* n = this; n; n = n->parent_) z += n->localPosition_.z;
    return {m.tx, m.ty, z};
}

void Node::setPosition(Vec3 worldPos) {
    if (!parent_) {
        setLocalPosition(worldPos);
        return;
    }
    Vec2 local = parent_->worldMatrix().inverse().apply(worldPos.xy());
    float pz = 0;
    for (const Node* n = parent_; n; n = n->parent_) pz += n->localPosition_.z;
    setLocalPosition({local.x, local.y, worldPos.z - pz});
}

Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Rect Node::worldRect() const {
    Affine m = worldMatrix();
    float l = -pivot_.x * size_.x, r = (1 - pivot_.x) * size_.x;
    float b = -pivot_.y * size_.y, t = (1 - pivot_.y) * size_.y;
    Vec2 pts[4] = {m.apply({l, b}), m.apply({r, b}), m.apply({r, t}), m.apply({l, t})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Node::containsTransformed(Vec2 p) const {
    const Affine& m = world_;
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // squashed flat: no area
    return localContains(m.inverse().apply(p));
}

Vec2 Node::worldToLocal(Vec2 p) const { return worldMatrix().inverse().apply(p); }
Vec2 Node::localToWorld(Vec2 p) const { return worldMatrix().apply(p); }

// --- active state -----------------------------------------------------------------------

void Node::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshActive();
}

void Node::refreshActive() {
    bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) propagateActive(now);
}

void Node::propagateActive(bool nowActive) {
    // First settle the cached flags of the whole subtree, then run the hooks, so a hook sees a
    // consistent tree. Each hook re-reads the live state, since hooks may change it again.
    if (children_.empty()) {  // a leaf needs no walk (and no allocation)
        activeInHierarchy_ = nowActive;
        if (!destroyed_)
            for (size_t i = 0; i < components_.size(); ++i) syncComponent(*components_[i]);
        return;
    }
    ScratchList visited, pending;
    std::vector<Node*>& nodes = visited.list;
    std::vector<Node*>& stack = pending.list;
    stack.push_back(this);
    activeInHierarchy_ = nowActive;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        for (auto& ch : n->children_) {
            bool v = ch->active_ && n->activeInHierarchy_;
            if (v == ch->activeInHierarchy_) continue;  // unchanged here: unchanged below
            ch->activeInHierarchy_ = v;
            stack.push_back(ch.get());
        }
    }
    for (Node* n : nodes) {
        if (n->destroyed_) continue;
        for (size_t i = 0; i < n->components_.size(); ++i) syncComponent(*n->components_[i]);
    }
}

void Node::syncComponent(Component& c) {
    if (c.destroyed_ || !c.node_) return;
    Node& n = *c.node_;
    if (n.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        if (c.hears(kHookAwake)) c.awake();
    }
    bool want = !c.destroyed_ && c.enabled_ && c.node_->activeInHierarchy_;
    if (want && !c.enabledHooked_) {
        c.enabledHooked_ = true;
        if (Engine* e = Engine::tryGet()) {
            e->trackComponent(c);
            if (!c.started_) e->registerComponent(c);
        }
        if (c.hears(kHookOnEnable)) c.onEnable();
    } else if (!want && c.enabledHooked_) {
        c.enabledHooked_ = false;
        if (Engine* e = Engine::tryGet()) e->untrackComponent(c);
        if (c.hears(kHookOnDisable)) c.onDisable();
    }
}

// --- components ---------------------------------------------------------------------------

void Node::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.node_ = this;
    // Room for the usual few at once instead of regrowing for the second and third.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    if (destroyed_) {
        ref.destroyed_ = true;
        ref.alive_.reset();
        return;
    }
    syncComponent(ref);
}

bool Node::componentDead(const Component& c) { return c.destroyed_; }
void Node::markNoUpdate(Component& c) { c.noUpdate_ = true; }
void Node::markNoFixedUpdate(Component& c) { c.noFixedUpdate_ = true; }
void Node::markDisabled(Component& c) { c.enabled_ = false; }
void Node::markCanvasGroup(Component& c) { c.canvasGroup_ = true; }
void Node::markNoHooks(Component& c, unsigned hooks) { c.noHooks_ = static_cast<uint8_t>(hooks); }

// --- lifetime -------------------------------------------------------------------------------

void Node::destroy() {
    if (destroyed_) return;
    if (!parent_) {
        log::warn("destroy: the root '{}' cannot be destroyed", name_);
        return;
    }
    markDestroyed();
    if (Engine* e = Engine::tryGet()) e->queueCollect(*this);
}

void Node::markDestroyed() {
    ScratchList subtree;
    std::vector<Node*>& nodes = subtree.list;
    collectSubtree(*this, nodes);
    // Refs read null and schedules stop before any hook runs, so a hook cannot reach a
    // half-dead sibling through a Ref.
    Engine* e = Engine::tryGet();
    for (Node* n : nodes) {
        n->destroyed_ = true;
        n->alive_.reset();
        for (auto& c : n->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            c->alive_.reset();
            if (e && c->scheduled_) e->scheduler().dropOwner(c.get());
        }
    }
    if (e) e->tweens().noteNodesDestroyed();
    for (Node* n : nodes)
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component& c = *n->components_[i];
            if (c.enabledHooked_) {
                c.enabledHooked_ = false;
                if (e) e->untrackComponent(c);
                if (c.hears(kHookOnDisable)) c.onDisable();
            }
        }
}

void Node::dontDestroyOnLoad() {
    Engine* e = Engine::tryGet();
    if (!e || isChildOf(e->persistentRoot())) return;
    setParent(&e->persistentRoot(), true);
}

}  // namespace engine
