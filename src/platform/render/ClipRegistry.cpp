#include "platform/render/ClipRegistry.h"

#include <algorithm>
#include <cmath>

namespace platform {

const ClipRegistry::Samples* ClipRegistry::find(const std::string& name) const {
    auto it = clips_.find(resolve(name));
    return it == clips_.end() ? nullptr : &it->second;
}

std::string ClipRegistry::resolve(const std::string& name) const {
    std::string n = name;
    for (int hops = 0; hops < 8; ++hops) {
        auto it = aliases_.find(n);
        if (it == aliases_.end()) break;
        n = it->second;
    }
    return n;
}

std::vector<std::string> ClipRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : clips_) out.push_back(n);
    for (auto& [n, t] : aliases_) out.push_back(n);
    return out;
}

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = float(ClipRegistry::kRate);

using Mono = std::vector<float>;

// Deterministic white noise, so every run sounds the same.
struct Noise {
    uint32_t s = 0x1234567u;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 23) - 1.f;
    }
};

Mono silence(float seconds) { return Mono(size_t(seconds * kRate), 0.f); }

// A bell-like tone: a sine with a few (slightly inharmonic) partials and an exponential decay.
void bell(Mono& out, float start, float freq, float decay, float gain, std::initializer_list<std::pair<float, float>> partials) {
    size_t s0 = size_t(start * kRate);
    size_t n = std::min(out.size() - std::min(out.size(), s0), size_t(decay * 6 * kRate));
    for (size_t i = 0; i < n; ++i) {
        float t = i / kRate;
        float attack = std::min(1.f, t / 0.004f);
        float v = std::sin(kTwoPi * freq * t);
        for (auto [ratio, amp] : partials) v += amp * std::sin(kTwoPi * freq * ratio * t) * std::exp(-t / (decay * 0.5f));
        out[s0 + i] += gain * attack * std::exp(-t / decay) * v;
    }
}

// Band-passed noise with a moving centre frequency: the rustle of a card.
void swish(Mono& out, float start, float length, float f0, float f1, float gain, Noise& noise) {
    size_t s0 = size_t(start * kRate), n = size_t(length * kRate);
    float low = 0, band = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        float t = float(i) / n;
        float fc = f0 + (f1 - f0) * t;
        float f = 2 * std::sin(3.14159f * fc / kRate);
        float q = 0.5f;
        float high = noise.next() - low - q * band;
        band += f * high;
        low += f * band;
        float env = t < 0.25f ? t / 0.25f : std::pow(1 - (t - 0.25f) / 0.75f, 2.f);
        out[s0 + i] += gain * env * band;
    }
}

// A short woody tick.
void tick(Mono& out, float start, float freq, float gain, Noise& noise) {
    size_t s0 = size_t(start * kRate), n = size_t(0.05f * kRate);
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        float t = i / kRate;
        float env = std::exp(-t / 0.008f);
        out[s0 + i] += gain * env * (0.7f * std::sin(kTwoPi * freq * t) + 0.3f * noise.next() * std::exp(-t / 0.002f));
    }
}

ClipRegistry::Samples finish(Mono m, float peak = 0.55f) {
    float mx = 1e-6f;
    for (float v : m) mx = std::max(mx, std::fabs(v));
    float k = peak / mx;
    size_t fade = size_t(0.003f * kRate);
    ClipRegistry::Samples out(m.size() * 2);
    for (size_t i = 0; i < m.size(); ++i) {
        float edge = std::min({1.f, float(i) / fade, float(m.size() - 1 - i) / fade});
        auto s = int16_t(std::lround(std::clamp(m[i] * k * edge, -1.f, 1.f) * 32767.f));
        out[2 * i] = out[2 * i + 1] = s;
    }
    return out;
}

}  // namespace

ClipRegistry ClipRegistry::synthesized() {
    ClipRegistry r;
    Noise noise;

    Mono click = silence(0.07f);
    tick(click, 0, 1900, 1.f, noise);
    tick(click, 0.004f, 3100, 0.35f, noise);
    r.add("sfx_button", finish(click, 0.45f));

    Mono chips = silence(0.75f);
    const float notes[] = {1318.5f, 1975.5f, 1568.f, 2349.3f};
    for (int i = 0; i < 4; ++i) bell(chips, 0.055f * i, notes[i], 0.12f, 0.8f - 0.12f * i, {{2.76f, 0.25f}, {5.4f, 0.1f}});
    for (int i = 0; i < 5; ++i) tick(chips, 0.02f + 0.045f * i, 4200 + 300 * i, 0.25f, noise);
    r.add("sfx_chips", finish(chips));

    Mono turn = silence(0.8f);
    bell(turn, 0, 783.99f, 0.22f, 0.8f, {{2.f, 0.2f}, {3.f, 0.06f}});
    bell(turn, 0.11f, 1046.5f, 0.3f, 0.75f, {{2.f, 0.2f}, {3.f, 0.06f}});
    r.add("sfx_turn", finish(turn, 0.5f));

    Mono card = silence(0.2f);
    swish(card, 0, 0.14f, 1600, 4200, 1.f, noise);
    tick(card, 0.13f, 900, 0.5f, noise);
    r.add("sfx_card", finish(card, 0.5f));

    Mono deal = silence(0.12f);
    swish(deal, 0, 0.1f, 2500, 5200, 1.f, noise);
    r.add("sfx_deal", finish(deal, 0.42f));

    Mono level = silence(1.3f);
    const float arp[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) bell(level, 0.09f * i, arp[i], 0.35f, 0.7f, {{2.f, 0.3f}, {3.01f, 0.1f}});
    bell(level, 0.36f, 1318.5f, 0.45f, 0.45f, {{2.f, 0.2f}});
    r.add("sfx_levelup", finish(level));

    Mono hit = silence(0.6f);
    float phase = 0;
    for (size_t i = 0; i < hit.size(); ++i) {
        float t = i / kRate;
        float f = 55 + 70 * std::exp(-t / 0.04f);  // falling pitch: a heavy thump
        phase += kTwoPi * f / kRate;
        hit[i] += std::exp(-t / 0.12f) * std::sin(phase);
    }
    tick(hit, 0, 420, 0.9f, noise);
    swish(hit, 0, 0.08f, 800, 300, 0.6f, noise);
    bell(hit, 0.005f, 1210, 0.08f, 0.18f, {{2.4f, 0.3f}});
    r.add("sfx_hammer", finish(hit, 0.7f));

    // Other names the same sounds answer to: the effect ids and plain words.
    const std::pair<const char*, const char*> aliases[] = {
        {"0", "sfx_button"}, {"2", "sfx_chips"}, {"3", "sfx_turn"}, {"4", "sfx_card"}, {"5", "sfx_levelup"},
        {"sfx_0", "sfx_button"}, {"sfx_2", "sfx_chips"}, {"sfx_3", "sfx_turn"}, {"sfx_4", "sfx_card"}, {"sfx_5", "sfx_levelup"},
        {"button", "sfx_button"}, {"click", "sfx_button"}, {"chips", "sfx_chips"}, {"coin", "sfx_chips"},
        {"turn", "sfx_turn"}, {"card", "sfx_card"}, {"levelup", "sfx_levelup"}, {"deal", "sfx_deal"},
        {"sfx_distribute", "sfx_deal"}, {"distribute", "sfx_deal"}, {"hammer", "sfx_hammer"}, {"sfx_hammer_hit", "sfx_hammer"},
        {"hammer_hit", "sfx_hammer"}, {"sfx_tonk", "sfx_hammer"}};
    for (auto [name, clip] : aliases) r.alias(name, clip);
    return r;
}

}  // namespace platform
