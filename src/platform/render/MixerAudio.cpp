#include "platform/render/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

namespace platform {

MixerAudio::MixerAudio(ClipRegistry clips) : clips_(std::move(clips)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::info("no audio: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(ClipRegistry::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::log::info("no audio device: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void MixerAudio::play(const std::string& clip, int source) {
    if (muted_) return;
    std::string name = clips_.resolve(clip);
    const ClipRegistry::Samples* s = clips_.find(name);
    if (!s) {
        if (unknownLogged_.insert(clip).second) engine::log::warn("unknown sound clip '{}'", clip);
        return;
    }
    ++counts_[name];
    if (!open_) return;
    Mix_Chunk*& chunk = chunks_[name];
    if (!chunk) {
        // The registry keeps the samples alive for as long as the chunk exists.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(s->data())), Uint32(s->size() * 2));
        if (!chunk) return;
    }
    int channel = ((source % kChannels) + kChannels) % kChannels;
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerAudio::setMuted(bool m) {
    muted_ = m;
    if (m && open_) Mix_HaltChannel(-1);
}

}  // namespace platform
