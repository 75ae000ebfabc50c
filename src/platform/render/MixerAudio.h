#pragma once
// Sound through SDL_mixer: clips from a registry, one mixer channel per source, a global mute.
// Without an audio device it stays silent and keeps working.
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

    explicit MixerAudio(ClipRegistry clips = ClipRegistry::synthesized());
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(const std::string& clip, int source = 0) override;
    void setMuted(bool muted) override;
    bool muted() const override { return muted_; }

    // Whether an output device is open.
    bool deviceOpen() const { return open_; }
    const ClipRegistry& clips() const { return clips_; }
    // Plays asked for while unmuted, counted per resolved clip name (for diagnostics and tests).
    const std::map<std::string, int>& playCounts() const { return counts_; }

private:
    ClipRegistry clips_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, int> counts_;
    std::set<std::string> unknownLogged_;
    bool open_ = false;
    bool muted_ = false;
};

}  // namespace platform
