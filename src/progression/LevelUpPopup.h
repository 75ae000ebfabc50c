#pragma once
// The level-up pop-up: announces the completed level's bonus and flies it into the wallet
// through the host screen's coin flight.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/LevelData.h"

namespace engine {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine

class LevelUpPopup : public engine::Component {
public:
    // The pop-up on screen, or null.
    static engine::Ref<LevelUpPopup> Inst;

    engine::Ref<engine::Text> msgText;             // the message
    engine::Ref<engine::Node> starObj;             // grows in last
    engine::Ref<engine::Node> levelText;           // grows in with a bounce
    engine::Ref<engine::CanvasGroup> popupBg;      // the dimmed background
    engine::Ref<engine::CanvasGroup> msgCanvas;    // the message group

    LevelData completed;  // the level whose bonus this pop-up pays

    LevelUpPopup();
    ~LevelUpPopup() override;

    // Builds the pop-up as the top child of `parent` for the completed level `row`.
    static LevelUpPopup& create(engine::Node& parent, const LevelData& row);
    // The same for the level the level controller announces next (nextAnnouncedRow).
    static LevelUpPopup& create(engine::Node& parent);
    // The message for a bonus of `chips`.
    static std::string messageFor(int64_t chips);

    void start() override;
    void onDestroy() override;
    // Shrinks the pop-up away and destroys it (called when the last bonus coin lands).
    void DestroyScreen();
    // Seconds after collecting at which the pop-up closes itself if no last coin has landed.
    static constexpr double kCloseFallback = 6.0;

    bool collected() const { return collected_; }
    bool closing() const { return closing_; }

private:
    void starGrown();
    void collect();
    bool collected_ = false;
    bool closing_ = false;
};
