#pragma once
// The promotional pop-up: the service's banner over the lobby with its close button. Tapping the
// banner opens its link; the close button (or the back key, as it) shrinks the pop-up away.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "state/PromotionalDetail.h"

namespace engine {
class Node;
}
class IMGLoader;

class PromotionalUI : public engine::Component {
public:
    static constexpr double kScaleTime = 0.5;  // opening and closing
    static constexpr const char* kOffline = "Please check your internet connection!";

    engine::Ref<IMGLoader> _prompBannerImg;  // the banner
    engine::Ref<IMGLoader> _closeImg;        // the close button's picture
    std::optional<PromotionalDetail> _detail;
    engine::Ref<engine::Node> bg;            // the part that scales in and out

    static PromotionalUI& Create(engine::Node& parent);
    // "redirect" (the banner) or "close".
    void OnOfferUIClick(const std::string& command);
    bool closing() const { return closing_; }

    void start() override;
    void update() override;
    ~PromotionalUI() override;

private:
    bool closing_ = false;
};
