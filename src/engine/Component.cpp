#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Node::syncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && node_ && node_->activeInHierarchy();
}

void Component::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    Engine* e = Engine::tryGet();
    if (e && scheduled_) e->scheduler().dropOwner(this);
    if (enabledHooked_) {
        enabledHooked_ = false;
        if (e) e->untrackComponent(*this);
        if (hears(kHookOnDisable)) onDisable();
    }
    if (e) e->queueCollect(*this);
}

CoroutineId Component::startCoroutine(Task task) {
    Engine* e = Engine::tryGet();
    if (!e || destroyed_) return 0;  // the task (and its frame) is dropped here
    scheduled_ = true;
    return e->scheduler().start(std::move(task), alive_, this);
}

void Component::stopCoroutine(CoroutineId id) {
    if (Engine* e = Engine::tryGet()) e->scheduler().stop(id);
}

void Component::stopAllCoroutines() {
    if (Engine* e = Engine::tryGet()) e->scheduler().stopAll(this);
}

TimerId Component::invoke(double delay, std::function<void()> fn, std::string name, Clock clock) {
    Engine* e = Engine::tryGet();
    if (!e || destroyed_) return 0;
    scheduled_ = true;
    return e->scheduler().invoke(alive_, this, delay, -1, std::move(fn), std::move(name), clock);
}

TimerId Component::invokeRepeating(double delay, double rate, std::function<void()> fn, std::string name,
                                   Clock clock) {
    Engine* e = Engine::tryGet();
    if (!e || destroyed_) return 0;
    scheduled_ = true;
    return e->scheduler().invoke(alive_, this, delay, rate < 0 ? 0 : rate, std::move(fn), std::move(name), clock);
}

void Component::cancelInvoke() {
    if (Engine* e = Engine::tryGet()) e->scheduler().cancelAll(this);
}

void Component::cancelInvoke(const std::string& name) {
    if (Engine* e = Engine::tryGet()) e->scheduler().cancel(this, name);
}

void Component::cancelInvoke(TimerId id) {
    if (Engine* e = Engine::tryGet()) e->scheduler().cancel(id);
}

bool Component::isInvoking(const std::string& name) const {
    Engine* e = Engine::tryGet();
    return e && e->scheduler().isInvoking(this, name);
}

}  // namespace engine
