#pragma once
// One seat panel: the seat's picture, name and chips, its hand of card views, its two spread
// areas and its end-of-hand flags.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine
class CardCell;
class RECTTransform;

// The texts and picture of a seat.
struct PlayerDATA {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Chips;
    engine::Ref<engine::Image> ProfilePic;
};

class HUDPlayer : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> _playerBG;        // panel background; alpha 0 hides an empty seat
    float _factor = 90;                                // x step between two hand cards
    std::array<engine::Ref<RECTTransform>, 2> _tableGrps;  // the seat's two spread areas
    engine::Ref<engine::Node> tmpCardParent;           // container of the hand's card views
    engine::Ref<engine::Node> coinRef;                 // where chips leave and labels start
    bool isLocalPlayer = false;                        // the player's own seat
    PlayerDATA playerData;
    engine::Ref<engine::Node> turnIndicator;           // shown during this seat's turn
    int32_t knockCounter = 1;                          // own discards still needed before a knock
    bool isCurrentUser = false;                        // raises the hand's slots (the player's seat)
    engine::Ref<engine::Animator> turnAnim;            // runs during this seat's turn
    bool isKnock = false, isTonk = false, isWin = false;  // end-of-hand flags
    float _Posx = 45;                                  // x of the hand's first slot

    // Sets _Posx to the 5-card layout and stops the turn animation.
    void awake() override;
    // The x step of the hand; the first slot follows it (a dealt hand sits where turns lay it).
    void setFactor(float factor);

    // The card views of the hand, in child order.
    std::vector<CardCell*> playerCardList() const;
    // Appends a handle to each card view of the hand, in child order.
    void appendCardRefs(std::vector<engine::Ref<CardCell>>& out) const;
    // Makes `out` the handles of the hand's card views, in child order; a handle already in its
    // place (a live one to the same view) is kept rather than copied again.
    void assignCardRefs(std::vector<engine::Ref<CardCell>>& out) const;
    // Sum of the hand's card values.
    int32_t playerDeadwood() const;
    // The slot a card joining at the end of the hand will take.
    engine::Vec3 getLastTargetPosition() const;
    // The slot of a card by its child position.
    engine::Vec3 getSiblingTargetPosition(const engine::Node& rect) const;
    // Where a hand card rests: its slot, lifted while the card is raised.
    engine::Vec3 restingPlace(const CardCell& card) const;
    // Slides the hand into its resting places, centred whatever its size.
    void ResetUserCards();
    // Slot i of the current layout.
    engine::Vec3 slot(int i) const;
    // How much higher than a robot's the player's cards sit in their container.
    static constexpr float kPlayerCardLift = 32;

private:
    // Where a hand card at child position `child` rests.
    engine::Vec3 restingPlace(const CardCell& card, int child) const;
    struct Held {
        CardCell* card;
        int child;  // position among the container's children
    };
    std::vector<Held> slideList_;  // ResetUserCards' list of the hand, kept for its storage
};
