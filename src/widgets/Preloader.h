#pragma once
// The busy indicator a scene shows before it changes to another scene.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class Preloader : public engine::Component {
public:
    // The preloader of the current scene (null when the scene has none).
    static engine::Ref<Preloader> Inst;

    engine::Ref<engine::Node> child;  // the object shown and hidden (the preloader's own node)

    // Builds a preloader (hidden) as the last child of `parent`.
    static Preloader& Create(engine::Node& parent, engine::Vec3 at = {});
    // Shows (drawn above its siblings) or hides the indicator.
    void PreloaderOnOff(bool isOn);
    // PreloaderOnOff on the current scene's preloader, when there is one.
    static void SetIfPresent(bool isOn);

    void awake() override;
    void onDestroy() override;
};
