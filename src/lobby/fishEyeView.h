#pragma once
// Shrinks its node as it moves sideways from the centre line (x = 0), down to downScale at widthLimit.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class fishEyeView : public engine::Component {
public:
    engine::Ref<engine::Node> myWidget;  // the element's own rectangle (run time)
    float downScale = 0.6f;
    float widthLimit = 70.0f;
    float dist = 0;  // run time

    // Scale for a world x position with the current settings.
    float scaleAt(float worldX) const;

    void start() override;
    void fixedUpdate() override;
};
