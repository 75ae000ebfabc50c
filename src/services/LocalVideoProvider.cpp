#include "services/LocalVideoProvider.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/SponsorClip.h"
#include "state/GS.h"
#include "state/SettingKeys.h"

namespace {

// A setting read as a number within [lo, hi]; `def` when unset, unreadable or out of range. Both
// providers read the clip length: a bad value is named once a run, not once for each.
double number(const engine::Settings& s, const std::string& key, double def, double lo, double hi) {
    if (!s.has(key)) return def;
    const std::string text = s.get(key);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) {
        engine::Settings::warnUnusable(key, text, fmt::format("a number from {} to {}", lo, hi), fmt::format("{}", def));
        return def;
    }
    return v;
}

}  // namespace

LocalVideoConfig LocalVideoConfig::fromSettings(const engine::Settings& settings, const std::string& name,
                                                LocalVideoConfig c) {
    const std::string p = "ads." + name + ".";
    c.fillRate = number(settings, p + "fill", c.fillRate, 0, 1);
    c.loadMinSeconds = number(settings, p + "loadMin", c.loadMinSeconds, 0, 3600);
    c.loadMaxSeconds = number(settings, p + "loadMax", c.loadMaxSeconds, 0, 3600);
    if (c.loadMaxSeconds < c.loadMinSeconds) c.loadMaxSeconds = c.loadMinSeconds;
    c.clipSeconds = number(settings, setting::kAdsVideoSeconds, c.clipSeconds, 1, 600);
    return c;
}

bool LocalVideoProvider::isReady() const { return loaded_ && !onScreen_; }

void LocalVideoProvider::start() {
    if (config_.keepsOwnCache && !loaded_ && !loading_) load();
}

void LocalVideoProvider::load() {
    if (loadTimer_) cancelInvoke(loadTimer_);
    // A new request replaces the old one: its news, if still queued, is stale.
    std::erase_if(queue_, [](const VideoEvent& e) {
        return e.kind == VideoEvent::Kind::Loaded || e.kind == VideoEvent::Kind::FailedToLoad;
    });
    loaded_ = false;
    loading_ = true;
    ++requests_;
    double delay = std::uniform_real_distribution<double>(config_.loadMinSeconds, config_.loadMaxSeconds)(random_);
    loadTimer_ = invoke(delay, [this] { loadDone(); }, "Load", engine::Clock::Real);
}

void LocalVideoProvider::loadDone() {
    loadTimer_ = 0;
    loading_ = false;
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) < config_.fillRate) {
        loaded_ = true;
        raise({VideoEvent::Kind::Loaded, 0, {}});
        return;
    }
    raise({VideoEvent::Kind::FailedToLoad, 0, "no fill"});
    if (config_.keepsOwnCache) {
        loadTimer_ = invoke(config_.retrySeconds, [this] { load(); }, "Retry", engine::Clock::Real);
    }
}

uint64_t LocalVideoProvider::show() {
    if (onScreen_ || SponsorClip::Inst.get()) {
        raise({VideoEvent::Kind::ShowFailed, 0, "a video is already on screen"});
        return 0;
    }
    if (!loaded_) {
        raise({VideoEvent::Kind::ShowFailed, 0, "no video loaded"});
        return 0;
    }
    loaded_ = false;
    onScreen_ = true;
    const uint64_t serial = ++shows_;
    auto self = ref<LocalVideoProvider>();
    auto send = [self, serial](VideoEvent::Kind kind) {
        if (auto* p = self.get()) p->raise({kind, serial, {}});
    };
    SponsorClip::Callbacks cb;
    cb.shown = [send] { send(VideoEvent::Kind::Shown); };
    cb.clicked = [send] { send(VideoEvent::Kind::Clicked); };
    cb.finished = [send] { send(VideoEvent::Kind::Completed); };
    cb.closed = [self, send](bool) {
        if (auto* p = self.get()) p->onScreen_ = false;
        send(VideoEvent::Kind::Closed);
    };
    cb.screenDestroyed = [self, send] {
        if (auto* p = self.get()) p->onScreen_ = false;
        send(VideoEvent::Kind::ScreenDestroyed);
    };
    engine::Node* parent = clipParent_.get();
    engine::Node& under = parent ? *parent : engine::app().sceneRoot();
    // The clip comes from the game's video template when there is one (a test may replace it).
    SponsorClip* clip = nullptr;
    if (GS* gs = GS::Inst.get(); gs && gs->videoPrefeb) {
        engine::Component& made = gs->videoPrefeb(under);
        clip = dynamic_cast<SponsorClip*>(&made);
        if (!clip) made.node().destroy();  // not a clip: the built-in one plays instead
    }
    if (!clip) clip = &SponsorClip::Create(under);
    clip->Play(config_.clipSeconds, std::move(cb), static_cast<int>(serial - 1), config_.testMode);
    engine::log::info("video provider {}: showing video {}", name_, serial);
    // The mediation service refills its cache while the video plays.
    if (config_.keepsOwnCache) load();
    return serial;
}

void LocalVideoProvider::raise(VideoEvent e) {
    const bool idle = queue_.empty();
    queue_.push_back(std::move(e));
    // Delivered on the next frame, so a listener never runs inside load(), show() or a clip's
    // button, and never while the app is paused.
    if (idle) invoke(0, [this] { deliver(); }, "Deliver", engine::Clock::Real);
}

void LocalVideoProvider::deliver() {
    std::deque<VideoEvent> batch;
    batch.swap(queue_);
    for (const auto& e : batch) notify(e);
}
