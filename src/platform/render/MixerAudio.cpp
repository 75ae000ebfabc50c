#include "platform/render/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/Log.h"

namespace platform {

namespace {

// ALSA prints its own lines to stderr for every failed probe (eight of them on a machine with no
// sound card). Its documented error hook routes them to the debug log instead; the library is
// reached through the loader, so a build or a machine without it loses nothing.
int gAlsaMessages = 0;

extern "C" void alsaToDebugLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    ++gAlsaMessages;
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    engine::log::debug("ALSA {}:{} ({}) {}{}", file ? file : "?", line, function ? function : "?", text,
                       err ? fmt::format(": error {}", err) : std::string());
}

void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;  // kept loaded: the hook must outlive every ALSA call
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(alsaToDebugLog);
}

}  // namespace

MixerAudio::MixerAudio() : pendingClips_(std::async(std::launch::async, [] { return ClipRegistry::synthesized(); })) {}

MixerAudio::MixerAudio(ClipRegistry clips) : clips_(std::move(clips)) {}

const ClipRegistry& MixerAudio::clips() const {
    if (pendingClips_.valid()) clips_ = pendingClips_.get();
    return clips_;
}

void MixerAudio::open() {
    if (tried_) return;
    tried_ = true;
    quietAlsa();
    const int alsaBefore = gAlsaMessages;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::info("no audio, sound is off: {}", SDL_GetError());
        return;
    }
    subsystem_ = true;
    // On failure the subsystem stays up until the end: quitting it waits for SDL's device
    // hot-plug thread (about 100 ms), and a later open would start that thread again.
    if (Mix_OpenAudio(ClipRegistry::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        const int alsa = gAlsaMessages - alsaBefore;
        engine::log::info("no audio device, sound is off: {}{}", Mix_GetError(),
                          alsa ? fmt::format(" ({} ALSA messages in the debug log)", alsa) : std::string());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

MixerAudio::~MixerAudio() {
    if (pendingClips_.valid()) pendingClips_.wait();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (!subsystem_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void MixerAudio::play(const std::string& clip, int source) {
    if (muted_) return;
    std::string name = clips().resolve(clip);
    const ClipRegistry::Samples* s = clips().find(name);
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
