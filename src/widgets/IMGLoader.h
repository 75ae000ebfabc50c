#pragma once
// A picture view that shows a picture from an address (downloaded each time, never cached) or one
// already in memory, with a spinner turning while a download is under way.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

class IMGLoader : public engine::Component {
public:
    static constexpr float kSpinDegreesPerFrame = -8.0f;

    engine::Ref<engine::Image> icon;          // the picture
    engine::Ref<engine::Node> preloader;      // the spinner
    engine::Ref<engine::Node> _rectLoader;    // the view's rectangle (the node the picture fills)
    bool isLoaded = false;

    // A view of `size` at `pos` under `parent`, showing `placeholder` until a picture arrives.
    static IMGLoader& Create(engine::Node& parent, const std::string& name, engine::Vec2 size, engine::Vec3 pos,
                             const engine::Sprite& placeholder = {});

    // Downloads the picture at getStringifyURl(url) and shows it; an empty address only hides the
    // spinner. On failure the spinner keeps turning and the previous picture stays.
    void LoadIMG(const std::string& url);
    // Shows a picture already in memory.
    void LoadedImage(const engine::Sprite& picture);
    // Whether a download of this view is under way.
    bool loading() const { return loading_; }

    void update() override;
    // Downloads under way stop: their answers are ignored.
    void onDisable() override;
    void onDestroy() override;

private:
    void showSpinner(bool on);
    void show(const engine::Sprite& picture, bool owned);
    uint64_t download_ = 0;  // the number of the download whose answer counts
    bool loading_ = false;
    engine::Sprite owned_;   // a downloaded picture this view holds in the registry
};
