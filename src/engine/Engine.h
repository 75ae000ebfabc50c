#pragma once
// The engine: the node trees, the clocks, the frame loop and the outside services.
//
// One Engine exists at a time (Engine::get()); a backend (window, headless, test) creates it,
// feeds it input and calls step() once per frame with the real seconds that passed.
//
// Frame order: input events (and HTTP and play-games answers) → physics steps (fixed 0.02 s of game time,
// with their waiters) → pending scene load → start() of new components → update() → the keyboard
// focus (on the keys no update took) → sequences
// and delayed calls that are due → tweens → deferred destroys → render hook.
//
// Waits, delayed calls and frame waits made during frame n are due at frame n + 1 at the
// earliest. Components created during a frame update from the next one. While paused, step()
// only renders: neither clock moves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Analytics.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/HandLedger.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/KeyFocus.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/PlayGames.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Sprites.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace engine {

class Engine;
namespace detail {
inline Engine* current = nullptr;  // the running engine (Engine::tryGet)
[[noreturn]] void noEngine();       // Engine::get() with none running: says so and aborts
}  // namespace detail

// What a window backend lets the game switch about the window (both unset without a window).
struct DisplayControl {
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen;
    bool available() const { return isFullscreen && setFullscreen; }
};

// The outside services an engine runs with; missing ones are replaced by quiet fakes.
struct Services {
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Http> http;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PlayGames> playGames;
    std::unique_ptr<HandLedger> ledger;
};

class Engine {
public:
    explicit Engine(Services services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A new game on this engine: afterwards it is as a new Engine(services) would be, except that
    // the scenes and sprites registered so far stay (registering them is costly and gives the same
    // result every time). First every node and component of both trees is destroyed, hearing
    // onDestroy while the old services still exist; then the clocks, sequences, delayed calls,
    // tweens, input, key focus, active scene, pause, quit, speed, rate, catch-up and the
    // nobody-watching switch start over and `services` replace the old ones (missing ones by
    // quiet fakes).
    void restart(Services services);

    // The running engine (aborts when none exists).
    static Engine& get();
    static Engine* tryGet();

    // Root of the current scene's nodes (replaced content on every scene load).
    Node& sceneRoot() { return *sceneRoot_; }
    // Root of nodes that survive scene loads.
    Node& persistentRoot() { return *persistentRoot_; }

    const Time& time() const { return time_; }
    void setTimeScale(double s);
    // The animation speed: every wait, delayed call and tween, on either clock, runs this many
    // times as fast as the wall clock (1: as written). Clamped to 0.1 .. 10.
    void setSpeed(double s);
    // Reduced motion: moves last at most kReducedMoveSeconds and do not loop (the tweens' cap),
    // and the screen does not shake; screens with their own animation read the flag.
    void setReducedMotion(bool on);
    bool reducedMotion() const { return tweens_.motionCap() > 0; }
    static constexpr double kReducedMoveSeconds = 0.15;
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }
    Input& input() { return input_; }
    KeyFocus& keyFocus() { return keyFocus_; }
    DisplayControl& display() { return display_; }
    SceneManager& scenes() { return scenes_; }
    SpriteRegistry& sprites() { return sprites_; }

    Prefs& prefs() { return *services_.prefs; }
    Platform& platform() { return *services_.platform; }
    Http& http() { return *services_.http; }
    Audio& audio() { return *services_.audio; }
    Analytics& analytics() { return *services_.analytics; }
    PlayGames& playGames() { return *services_.playGames; }
    HandLedger& ledger() { return *services_.ledger; }

    // Runs one frame that lasted `realDt` seconds of wall-clock time (not capped: the jump clock
    // relies on long frames landing exactly on their deadline). The clocks move realDt × speed.
    void step(double realDt);
    // Wall-clock seconds until something is due: 0 when the next frame has work (a scene load, a
    // start(), a frame waiter), infinity when nothing is scheduled at all. Components with an
    // update() do not count: they are stepped by whatever frames happen.
    double nextDeadline() const;

    // Playback rate: on top of the animation speed, every step's seconds are multiplied by it
    // before the clocks see them (0 holds the game still while frames still run and draw; 1, the
    // default, changes nothing).
    void setRate(double rate) { rate_ = rate < 0 ? 0 : rate; }
    double rate() const { return rate_; }

    // Catch-up: from the next step() on, frames run back to back on a jumping virtual clock (each
    // straight to the next deadline, nothing drawn) while `running` holds, then that step draws
    // once. A rebuilt scene replays what happened before it is shown.
    void setCatchUp(std::function<bool()> running) { catchUp_ = std::move(running); }
    bool catchUpPending() const { return static_cast<bool>(catchUp_); }
    static constexpr uint64_t kCatchUpFrameLimit = 200'000;

    // Pause: both clocks stop for the game; components hear onApplicationPause.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Quit: components hear onApplicationQuit once; the backend then ends the loop.
    void quit();
    bool quitRequested() const { return quit_; }

    // Called at the end of every frame (the render backend draws here).
    void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // Nobody watching: hands played in a batch that no one sees or hears. While it is set, code
    // whose only result is what a viewer would see or hear (words in labels, counters, captions,
    // sounds, triggers of decorations) does nothing; everything the game reads (rules, timings,
    // tweens, node activity and places, balances, saves, the history) runs as ever. Screens
    // that skipped their views bring them up to date at their next frame once it is cleared.
    // Off unless the batch runner sets it; a restart clears it.
    void setNobodyWatching(bool on) { nobodyWatching_ = on; }
    bool nobodyWatching() const { return nobodyWatching_; }

    // --- used by nodes and components ----------------------------------------------
    void registerComponent(Component& c);    // queues start()
    void scheduleCollect() { collectPending_ = true; }
    // Calls fn for every component of both trees (snapshot; destroyed ones skipped).
    void forEachComponent(const std::function<void(Component&)>& fn);

    void queueCollect(Node& n);         // a destroyed subtree root, freed at the end of the frame
    void queueCollect(Component& c);    // a component destroyed on its own
    void trackComponent(Component& c);    // joins the update and physics lists
    void untrackComponent(Component& c);  // leaves them (switched off, destroyed or being freed)
    void forgetComponent(Component& c);   // leaves them and the start queue (freed by its owner)
    // Frees everything destroyed so far (end of frame, scene loads, shutdown).
    void collectDestroyed();

private:
    void frame(double realDt);
    void runCatchUp();
    void runStarts();
    void runUpdates();
    void compactUpdaters();
    void dropUpdater(Component& c);  // leaves the update lists (its places cleared, compacted later)
    void runPhysics();  // the frame's physics steps, when one is owed and someone listens
    void destroySceneContent();
    void destroyAllContent();
    static void fillMissing(Services& services);
    static void compact(std::vector<Component*>& list, int Component::*slot);
    void clearQueuedStarts(bool (*drop)(const Component&, const Component*), const Component* which);

    Services services_;
    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    Time time_;
    double physicsAccumulator_ = 0;
    Scheduler scheduler_;
    TweenManager tweens_;
    Input input_;
    KeyFocus keyFocus_;
    DisplayControl display_;
    SceneManager scenes_;
    SpriteRegistry sprites_;
    // Components waiting for start(), each once (Component::startQueued_). A destroyed one's
    // place is cleared before it is freed, so the lists never hold freed memory.
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the round of pendingStart_ being started
    std::vector<Component*> updaters_;       // components whose update() may do something
    std::vector<Component*> everyFrame_;     // those of them not kept to key frames, in the same order
    std::vector<Component*> fixedUpdaters_;  // same for fixedUpdate()
    bool updatersDirty_ = false;
    bool fixedDirty_ = false;
    std::vector<Node*> collectNodes_;
    std::vector<Component*> collectComponents_;
    // collectDestroyed()'s working lists, and whether it is running (it does not run inside itself).
    std::vector<Node*> roundNodes_;
    std::vector<Component*> roundComponents_;
    std::vector<Node*> roundTops_;
    std::vector<Node*> walkStack_;
    std::vector<Node*> walkOrder_;
    bool collecting_ = false;
    Engine* previous_ = nullptr;
    bool collectPending_ = false;
    bool paused_ = false;
    bool quit_ = false;
    std::function<void()> renderHook_;
    std::function<bool()> catchUp_;
    double rate_ = 1;
    bool nobodyWatching_ = false;
};

inline Engine* Engine::tryGet() { return detail::current; }

// Inline, as the runners call it frame after frame.
inline void Engine::step(double realDt) {
    if (paused_) {
        if (renderHook_) renderHook_();
        return;
    }
    if (catchUp_) {
        runCatchUp();
        realDt = 0;  // the frame that shows the result adds no time of its own
    }
    frame(realDt);
    if (renderHook_) renderHook_();
}

// Inline: game code reaches the engine through this thousands of times a hand.
inline Engine& Engine::get() {
    if (!detail::current) [[unlikely]] detail::noEngine();
    return *detail::current;
}

// Every component joins and leaves the frame lists through these: they are inline, as a scene
// makes and switches components by the hundred.
inline void Engine::registerComponent(Component& c) {
    // Once in the queue is enough: start() runs at its first place there, as it would with more.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

// Only active and enabled components are on the frame lists, and only until their base
// update() / fixedUpdate() shows that they have none.
inline void Engine::trackComponent(Component& c) {
    if (c.updateSlot_ < 0 && !c.noUpdate_) {
        c.updateSlot_ = static_cast<int>(updaters_.size());
        updaters_.push_back(&c);
        if (!c.keysOnly_) {
            c.everySlot_ = static_cast<int>(everyFrame_.size());
            everyFrame_.push_back(&c);
        }
    }
    if (c.fixedSlot_ < 0 && !c.noFixedUpdate_) {
        c.fixedSlot_ = static_cast<int>(fixedUpdaters_.size());
        fixedUpdaters_.push_back(&c);
    }
}

inline void Engine::dropUpdater(Component& c) {
    if (c.updateSlot_ < 0) return;
    updaters_[c.updateSlot_] = nullptr;
    c.updateSlot_ = -1;
    if (c.everySlot_ >= 0) {
        everyFrame_[c.everySlot_] = nullptr;
        c.everySlot_ = -1;
    }
    updatersDirty_ = true;
}

inline void Engine::untrackComponent(Component& c) {
    dropUpdater(c);
    if (c.fixedSlot_ >= 0) {
        fixedUpdaters_[c.fixedSlot_] = nullptr;
        c.fixedSlot_ = -1;
        fixedDirty_ = true;
    }
}

// Shorthands for game code.
inline Engine& app() { return Engine::get(); }
inline const Time& time() { return Engine::get().time(); }
// Whether what a viewer sees or hears is to be kept up to date (true without an engine).
inline bool watched() {
    const Engine* e = Engine::tryGet();
    return !e || !e->nobodyWatching();
}

}  // namespace engine
