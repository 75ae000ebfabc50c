#pragma once
// Audio stand-in that records every clip played.
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

class FakeAudio : public Audio {
public:
    struct Play { std::string clip; int source; };
    std::vector<Play> played;
    void play(const std::string& clip, int source = 0) override { if (!muted_) played.push_back({clip, source}); }
    void setMuted(bool m) override { muted_ = m; }
    bool muted() const override { return muted_; }

private:
    bool muted_ = false;
};

}  // namespace engine
