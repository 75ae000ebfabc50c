#include "services/VideoProvider.h"

const char* videoEventName(VideoEvent::Kind kind) {
    switch (kind) {
        case VideoEvent::Kind::Loaded: return "loaded";
        case VideoEvent::Kind::FailedToLoad: return "failed to load";
        case VideoEvent::Kind::Shown: return "shown";
        case VideoEvent::Kind::ShowFailed: return "show failed";
        case VideoEvent::Kind::Clicked: return "clicked";
        case VideoEvent::Kind::Completed: return "completed";
        case VideoEvent::Kind::Closed: return "closed";
        case VideoEvent::Kind::ScreenDestroyed: return "screen destroyed";
    }
    return "unknown";
}
