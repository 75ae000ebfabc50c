#pragma once
// Sound through SDL_mixer: clips from a registry, one mixer channel per source, a global mute.
// The device is opened by open(), not by the constructor, so that the window can show its first
// frame before the audio system is probed; until then, and without an audio device, it stays
// silent and keeps working (plays are still counted).
#include <future>
#include <map>
#include <set>
#include <string>

#include "engine/Audio.h"
#include "platform/render/ClipRegistry.h"

struct Mix_Chunk;

namespace platform {

class MixerAudio : public engine::Audio {
public:
    static constexpr int kChannels = 16;

    // The game's synthesised clips, made on a worker thread meanwhile (they take tens of
    // milliseconds that the launch need not wait for).
    MixerAudio();
    explicit MixerAudio(ClipRegistry clips);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(const std::string& clip, int source = 0) override;
    void setMuted(bool muted) override;
    bool muted() const override { return muted_; }

    // Opens the output device once (later calls do nothing); a failure leaves the sound off.
    void open();
    // Whether an output device is open.
    bool deviceOpen() const { return open_; }
    const ClipRegistry& clips() const;
    // Plays asked for while unmuted, counted per resolved clip name (for diagnostics and tests).
    const std::map<std::string, int>& playCounts() const { return counts_; }

private:
    mutable std::future<ClipRegistry> pendingClips_;
    mutable ClipRegistry clips_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, int> counts_;
    std::set<std::string> unknownLogged_;
    bool tried_ = false;     // open() ran
    bool subsystem_ = false; // SDL's audio subsystem is up (kept until the end, even without a device)
    bool open_ = false;
    bool muted_ = false;
};

}  // namespace platform
