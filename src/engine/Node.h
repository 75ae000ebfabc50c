#pragma once
// Scene-graph node: a named transform with owned children and attached components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/ComponentHooks.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class CanvasGroup;
class ScrollView;
class Component;
class Engine;

class Node {
public:
    // A node's children and components, kept in the block pools with the nodes themselves.
    using NodeList = std::vector<std::unique_ptr<Node>, blockpool::Allocator<std::unique_ptr<Node>>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, blockpool::Allocator<std::unique_ptr<Component>>>;

    explicit Node(std::string_view name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Nodes come from the engine's block pools: a scene makes and drops them by the hundred.
    static void* operator new(std::size_t bytes) { return blockpool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { blockpool::release(p, bytes); }

    // Name of the node (not unique).
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Slash-separated path from the root, for logs and tests.
    std::string path() const;

    // --- hierarchy ------------------------------------------------------------
    Node* parent() const { return parent_; }
    // Creates a new child as the last sibling and returns it.
    Node& createChild(std::string_view name);
    // Moves this node (ownership included) under newParent as its last child. With
    // worldPositionStays the world position is kept, otherwise the local one.
    void setParent(Node* newParent, bool worldPositionStays = false);
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const NodeList& children() const { return children_; }
    // Index among siblings (draw order: higher draws on top).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Finds a descendant by a relative path "a/b/c" (direct names at each step).
    Node* find(std::string_view path) const;
    // Depth-first search of the whole subtree for a node with this name.
    Node* findDeep(std::string_view name) const;
    // True when this node is `other` or lies below it.
    bool isChildOf(const Node& other) const;

    // --- transform (local values relative to the parent's pivot; y up) ------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        markWorldDirty();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        markWorldDirty();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markWorldDirty();
    }
    // Rectangle size in local units, drawn around the pivot.
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    // Pivot inside the rectangle, (0.5, 0.5) = centre.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }

    // Local → parent transform (2D: rotation about z, y rotation as a horizontal squash).
    Affine localMatrix() const;
    // Local → canvas (world) transform, kept until this node or an ancestor moves.
    Affine worldMatrix() const { return worldDirty_ ? refreshWorld() : world_; }
    // Position of the pivot in world (canvas) space.
    Vec3 position() const;
    // Moves the node so that its pivot sits at a world position.
    void setPosition(Vec3 worldPos);
    // Product of scales up the tree.
    Vec3 lossyScale() const;
    // Bounding box of the node's rectangle in world space.
    Rect worldRect() const;
    // Whether a world point falls inside the (possibly rotated) rectangle. Hit tests ask it of
    // node after node, so the usual case (a node that is only moved) is answered inline.
    bool containsWorldPoint(Vec2 p) const {
        if (worldDirty_) refreshWorld();
        // Only moved: the inverse's product reduces to these differences exactly.
        if (worldMovedOnly_) return localContains({p.x - world_.tx, p.y - world_.ty});
        return containsTransformed(p);
    }
    // Converts between world and this node's local space.
    Vec2 worldToLocal(Vec2 p) const;
    Vec2 localToWorld(Vec2 p) const;

    // Layout groups skip nodes flagged here.
    bool ignoreLayout = false;

    // --- active state -------------------------------------------------------------
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- components ---------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return addComponentEnabled<T>(true, std::forward<Args>(args)...);
    }
    // The same, but the component starts disabled: it wakes as usual, and hears its first
    // onEnable (and has its start() queued) only when it is enabled, instead of an onEnable and
    // an onDisable at once.
    template <class T, class... Args>
    T& addDisabledComponent(Args&&... args) {
        return addComponentEnabled<T>(false, std::forward<Args>(args)...);
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDead(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !componentDead(*c)) out.push_back(t);
        return out;
    }
    // First component of type T on this node or below (depth first).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Nearest component of type T on this node or an ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->getComponent<T>()) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }
    // False when no CanvasGroup was ever added here (lets group lookups skip the node).
    bool mayHaveCanvasGroup() const { return canvasGroups_ != 0; }
    // False when no ScrollView was ever added here (lets hit tests skip the lookup).
    bool mayHaveScrollView() const { return scrollViews_ != 0; }
    // False when no component that may be a raycast target was ever added here (lets hit tests
    // skip the node's components).
    bool mayBeRaycastTarget() const { return raycasters_ != 0; }

    // --- lifetime -----------------------------------------------------------------
    // Marks the node and its subtree destroyed: refs read null at once, nothing scheduled for
    // them runs again, and the memory is released at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    Ref<Node> ref() { return Ref<Node>(this, watch()); }
    AliveWatch watch() const {
        if (!alive_ && !destroyed_) alive_ = makeAliveToken();
        return alive_;
    }
    // Keeps this node alive across scene loads (moves it under the persistent root).
    void dontDestroyOnLoad();

private:
    friend class Engine;
    friend class Component;
    template <class T, class... Args>
    T& addComponentEnabled(bool enabled, Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        if constexpr (std::is_base_of_v<CanvasGroup, T>) {
            ++canvasGroups_;
            markCanvasGroup(ref);
        }
        if constexpr (std::is_base_of_v<ScrollView, T>) ++scrollViews_;
        // Only a type that overrides isRaycastTarget() can ever make the node a hit target.
        if constexpr (!std::is_same_v<decltype(&T::isRaycastTarget), bool (Component::*)() const>) ++raycasters_;
        // A type that keeps the base update() / fixedUpdate() never joins that frame list (the
        // member pointer names Component's function only when nothing below overrides it).
        if constexpr (std::is_same_v<decltype(&T::update), void (Component::*)()>) markNoUpdate(ref);
        if constexpr (std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) markNoFixedUpdate(ref);
        // Lifecycle hooks left as the base no-op are skipped rather than called.
        using Hook = void (Component::*)();
        constexpr unsigned none = 0;
        markNoHooks(ref, (std::is_same_v<decltype(&T::awake), Hook> ? kHookAwake : none) |
                             (std::is_same_v<decltype(&T::onEnable), Hook> ? kHookOnEnable : none) |
                             (std::is_same_v<decltype(&T::start), Hook> ? kHookStart : none) |
                             (std::is_same_v<decltype(&T::onDisable), Hook> ? kHookOnDisable : none) |
                             (std::is_same_v<decltype(&T::onDestroy), Hook> ? kHookOnDestroy : none));
        if (!enabled) markDisabled(ref);
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> c);
    static bool componentDead(const Component& c);
    static void markNoUpdate(Component& c);
    static void markNoFixedUpdate(Component& c);
    static void markDisabled(Component& c);
    static void markCanvasGroup(Component& c);
    static void markNoHooks(Component& c, unsigned hooks);  // ComponentHook bits
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }
    void markDestroyed();
    // A node whose world matrix is stale has stale descendants too, so the walk stops at the
    // first one already marked.
    void markWorldDirty() {
        if (!worldDirty_) markSubtreeWorldDirty();
    }
    void markSubtreeWorldDirty();
    Affine computeLocal() const;
    // Recomputes and caches the world matrix (and whether it only translates); returns it.
    const Affine& refreshWorld() const;
    // Whether a point in local space falls inside the rectangle.
    bool localContains(Vec2 q) const {
        float l = -pivot_.x * size_.x, r = (1 - pivot_.x) * size_.x;
        float b = -pivot_.y * size_.y, t = (1 - pivot_.y) * size_.y;
        return q.x >= l && q.x <= r && q.y >= b && q.y <= t;
    }
    bool containsTransformed(Vec2 p) const;
    void propagateActive(bool nowActive);
    void refreshActive();
    static void syncComponent(Component& c);

    std::string name_;
    Node* parent_ = nullptr;
    NodeList children_;
    ComponentList components_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Affine world_{};         // cached worldMatrix(), valid unless worldDirty_
    mutable bool worldDirty_ = true;
    mutable bool worldMovedOnly_ = false;  // cached world matrix is a pure translation
    bool active_ = true;
    bool activeInHierarchy_ = true;  // cached: active_ here and on every ancestor
    bool destroyed_ = false;
    uint16_t canvasGroups_ = 0;  // CanvasGroups ever added (never decremented)
    uint16_t scrollViews_ = 0;   // ScrollViews ever added (never decremented)
    uint16_t raycasters_ = 0;    // components with their own isRaycastTarget() ever added (same)
    // Made by the first ref() or watch(): most nodes of a scene are never watched.
    mutable AliveToken alive_;
};

}  // namespace engine
