#pragma once
// A rewarded-video provider that lives on this machine: a request "loads" a video after a short
// random delay (or fails, at the configured fill rate), and showing plays the game's own sponsor
// clip full screen. Nothing is fetched from anywhere.
//
// Two behaviours cover the two services the game uses: an ad network loads only when asked, once
// per request; a mediation service keeps its own cache, loading at start, after every show and
// again a while after a failure.
#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "services/VideoProvider.h"

namespace engine {
class Settings;
}  // namespace engine

struct LocalVideoConfig {
    double fillRate = 1.0;       // chance that a request finds a video, 0 (never: provider off) to 1
    double loadMinSeconds = 0.5;  // shortest time from request to video
    double loadMaxSeconds = 2.0;  // longest
    double clipSeconds = 15.0;    // length of the sponsor clip
    bool keepsOwnCache = false;   // reloads by itself (the mediation service)
    double retrySeconds = 30.0;   // with its own cache: wait after a failed load before the next
    bool testMode = false;        // plays test videos (the clip says so)

    // The config of provider `name` ("a", "b") from the settings: ads.<name>.fill,
    // ads.<name>.loadMin, ads.<name>.loadMax and the shared ads.videoSeconds. Values that do not
    // read as numbers, or lie out of range, keep the defaults given.
    static LocalVideoConfig fromSettings(const engine::Settings& settings, const std::string& name,
                                         LocalVideoConfig defaults);
};

class LocalVideoProvider : public engine::Component, public VideoProvider {
public:
    LocalVideoProvider() = default;
    LocalVideoProvider(std::string name, LocalVideoConfig config)
        : name_(std::move(name)), config_(config), random_(std::hash<std::string>{}(name_)) {}

    const std::string& name() const { return name_; }
    const LocalVideoConfig& config() const { return config_; }
    void setConfig(const LocalVideoConfig& config) { config_ = config; }
    // Where the clip is drawn; by default the current scene's root, so a scene change ends it.
    void setClipParent(engine::Node* parent) { clipParent_ = parent ? parent->ref() : engine::Ref<engine::Node>{}; }

    bool isReady() const override;
    void load() override;
    uint64_t show() override;
    // A request is running.
    bool loading() const { return loading_; }
    // Requests made so far (each load() is one).
    int requests() const { return requests_; }

    void start() override;

private:
    void loadDone();
    void raise(VideoEvent e);
    void deliver();

    std::string name_ = "local";
    LocalVideoConfig config_;
    engine::Ref<engine::Node> clipParent_;
    bool loaded_ = false;
    bool loading_ = false;
    bool onScreen_ = false;
    uint64_t shows_ = 0;
    int requests_ = 0;
    engine::TimerId loadTimer_ = 0;
    std::deque<VideoEvent> queue_;
    // Load delays and fill come from the provider's own generator, so that asking for videos
    // leaves the game's draws (deals, robots, payments) exactly as they would be without it.
    std::mt19937_64 random_{1};
};
