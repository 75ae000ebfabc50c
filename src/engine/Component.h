#pragma once
// Behaviour attached to a node, with lifecycle hooks, pointer handlers and owned schedules.
#include <functional>
#include <string>

#include "engine/BlockPool.h"
#include "engine/ComponentHooks.h"
#include "engine/PointerEvent.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine {

class Node;

// Which clock a wait, delayed call or tween follows.
enum class Clock { Real, Game };

using TimerId = uint64_t;
using CoroutineId = uint64_t;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Every component type is made from the engine's block pools (the virtual destructor hands
    // the delete the size of the type that was made).
    static void* operator new(std::size_t bytes) { return blockpool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { blockpool::release(p, bytes); }

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    // Enables or disables the component (onEnable / onDisable fire when the node is active).
    void setEnabled(bool e);
    // Enabled and on a node that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Deferred destroy of this component alone: refs read null at once, its sequences and
    // delayed calls stop, onDisable fires now and onDestroy when it is collected.
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    // Whether this is a CanvasGroup (group lookups read this instead of casting every component).
    bool isCanvasGroup() const { return canvasGroup_; }
    template <class T = Component>
    Ref<T> ref() { return Ref<T>(static_cast<T*>(this), alive_); }
    AliveWatch watch() const { return alive_; }

    // --- lifecycle hooks ----------------------------------------------------------
    virtual void awake() {}       // once, when first active
    virtual void onEnable() {}
    virtual void start() {}       // once, before the first update
    // Every frame while active and enabled. The base versions of update() and fixedUpdate() do
    // nothing and take the component off the engine's per-frame list, so an override must not
    // call Component::update() / Component::fixedUpdate().
    virtual void update() { noUpdate_ = true; }
    virtual void fixedUpdate() { noFixedUpdate_ = true; }  // every physics step (0.02 s of game time)
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // --- pointer handlers: return true when handled (the event stops bubbling) ----
    virtual bool onPointerDown(PointerEvent&) { return false; }
    virtual bool onPointerUp(PointerEvent&) { return false; }
    virtual bool onPointerClick(PointerEvent&) { return false; }
    virtual bool onBeginDrag(PointerEvent&) { return false; }
    virtual bool onDrag(PointerEvent&) { return false; }
    virtual bool onEndDrag(PointerEvent&) { return false; }
    // Makes the node a hit target for pointer raycasts even without a graphic.
    virtual bool isRaycastTarget() const { return false; }
    // Whether the keyboard focus may rest here (a control that Enter presses like a tap).
    virtual bool acceptsKeyFocus() const { return false; }

    // --- timed sequences and delayed calls owned by this component -----------------
    // They end when the component is destroyed (frames freed at once), not when it is disabled
    // or its node deactivated. Delayed calls default to game time; sequences pick per wait.
    // Starts a coroutine now (it runs to its first wait synchronously).
    CoroutineId startCoroutine(Task task);
    void stopCoroutine(CoroutineId id);
    void stopAllCoroutines();
    // Calls fn after `delay` seconds; an optional name allows cancelInvoke(name).
    TimerId invoke(double delay, std::function<void()> fn, std::string name = {}, Clock clock = Clock::Game);
    // Calls fn after `delay`, then every `rate` seconds.
    TimerId invokeRepeating(double delay, double rate, std::function<void()> fn, std::string name = {},
                            Clock clock = Clock::Game);
    void cancelInvoke();                         // all of this component's delayed calls
    void cancelInvoke(const std::string& name);  // those with this name
    void cancelInvoke(TimerId id);
    bool isInvoking(const std::string& name) const;

protected:
    // For a component whose update() only answers keys: the engine calls it only on frames with a
    // key (or typed character) that no earlier update has taken.
    void updateOnKeysOnly() { keysOnly_ = true; }

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHooked_ = false;  // onEnable delivered and not yet matched by onDisable
    bool destroyed_ = false;
    bool destroyHooked_ = false;  // onDestroy delivered
    bool noUpdate_ = false;       // update() is the base no-op
    bool noFixedUpdate_ = false;  // fixedUpdate() is the base no-op
    bool keysOnly_ = false;       // update() runs only on frames with an untaken key
    bool scheduled_ = false;      // has started a sequence or delayed call (the scheduler may list it)
    bool canvasGroup_ = false;    // a CanvasGroup (marked when added to a node)
    bool startQueued_ = false;    // waiting in the engine's start queue
    // Lifecycle hooks (ComponentHook bits) the component's type keeps as the base no-op, marked
    // when it is added to a node; a hook not marked is always called.
    uint8_t noHooks_ = 0;
    bool hears(ComponentHook h) const { return !(noHooks_ & h); }
    int updateSlot_ = -1;         // index in the engine's update list
    int everySlot_ = -1;          // index in its list of updates not kept to key frames
    int fixedSlot_ = -1;          // index in the engine's physics list
    AliveToken alive_ = makeAliveToken();
};

}  // namespace engine
