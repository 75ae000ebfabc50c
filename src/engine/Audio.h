#pragma once
// Sound output: named clips played on numbered sources, with a global mute.
#include <string>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;
    // Plays a clip; a new clip on a busy source replaces what it played.
    virtual void play(const std::string& clip, int source = 0) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool muted() const = 0;
};

}  // namespace engine
