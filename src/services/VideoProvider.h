#pragma once
// What the game asks of a rewarded-video provider, and what the provider tells it back.
//
// A provider keeps at most one video ready. load() asks for one; isReady() says whether one can be
// shown now; show() puts it on screen. Everything that happens afterwards arrives as events through
// the listener, always on the main thread and never from inside load() or show() (they are
// delivered on a later frame, and not at all while the app is paused).
#include <cstdint>
#include <functional>
#include <string>

struct VideoEvent {
    enum class Kind {
        Loaded,           // a video is ready to show
        FailedToLoad,     // the request found no video (error says why)
        Shown,            // the video is on screen
        ShowFailed,       // show() found nothing to show (error says why)
        Clicked,          // the player tapped the sponsor's offer
        Completed,        // the video played to its end: the reward is earned
        Closed,           // the player closed the video's screen (before or after its end)
        ScreenDestroyed,  // the screen went away without being closed (a scene change)
    };
    Kind kind;
    uint64_t show = 0;  // which show() the event belongs to (0 for load events)
    std::string error;
};

// Short name of an event kind, for the debug log.
const char* videoEventName(VideoEvent::Kind kind);

class VideoProvider {
public:
    using Listener = std::function<void(const VideoEvent&)>;
    virtual ~VideoProvider() = default;

    // Whether a video is loaded and no other is on screen.
    virtual bool isReady() const = 0;
    // Asks for a video; a request already running is replaced by this one.
    virtual void load() = 0;
    // Puts the ready video on screen; returns the show's number, or 0 when nothing could be shown
    // (a ShowFailed event follows then).
    virtual uint64_t show() = 0;
    // Where the events go (one listener; a new one replaces the old).
    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    void notify(const VideoEvent& e) const {
        if (listener_) listener_(e);
    }

private:
    Listener listener_;
};
