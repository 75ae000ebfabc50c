#pragma once
// Sound clips by name: 16-bit stereo samples at 44.1 kHz, with aliases so that several names
// can reach one clip.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class ClipRegistry {
public:
    static constexpr int kRate = 44100;
    // Interleaved left/right samples.
    using Samples = std::vector<int16_t>;

    // Adds or replaces a clip.
    void add(const std::string& name, Samples samples) { clips_[name] = std::move(samples); }
    // Makes `name` play the clip `target`.
    void alias(const std::string& name, const std::string& target) { aliases_[name] = target; }
    // The clip a name stands for (after aliases), or nullptr.
    const Samples* find(const std::string& name) const;
    // The clip name an alias resolves to (the name itself when it is not an alias).
    std::string resolve(const std::string& name) const;
    // Every clip and alias name.
    std::vector<std::string> names() const;

    // The game's clips, synthesised: "sfx_button", "sfx_chips", "sfx_turn", "sfx_card",
    // "sfx_levelup" (effects 0, 2, 3, 4, 5), "sfx_deal" and "sfx_hammer", plus aliases.
    static ClipRegistry synthesized();

private:
    std::map<std::string, Samples> clips_;
    std::map<std::string, std::string> aliases_;
};

}  // namespace platform
