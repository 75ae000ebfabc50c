#pragma once
// One card view: shows a card in a hand, on the discard pile or in a spread, and turns the
// player's taps, double taps and drags on a hand card into table actions.
#include <string>
#include <typeinfo>

#include "cards/CARD.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"

namespace engine {
class Button;
class Image;
class Shadow;
}  // namespace engine

class CardCell : public engine::Component {
public:
    // Seconds between two taps on one card that make a double tap.
    static constexpr double kDoubleTap = 0.4;

    CardRef _card;                          // the card shown
    engine::Ref<engine::Button> cardBtn;    // asks to take the open card while on the pile
    engine::Ref<engine::Image> card_img;    // face or back; its tint shows selection
    engine::Ref<engine::Node> _recttransform;  // the view's own node
    engine::Sprite _deckCard;               // the card back
    engine::Ref<engine::Shadow> cardUpShadow;  // drawn while raised
    std::string distributeClip = "sfx_deal";   // the deal sound
    bool isCardUp = false;                  // raised (selected)
    double lastTimeClick = -1000;           // time of the previous tap (far past: no double tap at first)
    bool isDrag = false;                    // being dragged

    // The card view on a node, or null. Views are the last component of their node, so one
    // check suffices (hands are scanned many times a turn): that check is made inline, and
    // anything else goes the long way.
    static CardCell* of(const engine::Node& n) {
        const auto& comps = n.components();
        if (!comps.empty()) {
            engine::Component* last = comps.back().get();
            if (typeid(*last) == typeid(CardCell) && !last->isDestroyed()) return static_cast<CardCell*>(last);
        }
        return ofAnyPlace(n);
    }
    // Builds the card view template as the last child of `parent`: disabled, button disabled, back shown.
    static CardCell& Create(engine::Node& parent);

    // Shows the card's face / the card back.
    void ShowFace();
    void ShowBack();
    // Sets the view's rectangle size.
    void SetSize(float w, float h);

    // Raises / lowers the card (selection look). A raised card grows to kRaisedScale upward from
    // its bottom edge: it rises over the table and never spills over what lies under the hand.
    void CardUp();
    void CardDown();
    static constexpr float kRaisedScale = 1.2f;
    // How far above its slot the card rests: half its growth while raised, else 0.
    float raiseLift() const;
    // Drops the raised look's lift without moving the card (the caller settles the hand).
    void ClearLift() { raised_ = false; }
    // Discards this hand card onto the pile.
    void ThrowCard();
    // The open card's button: take the open card.
    void OnCardButtonClick();
    // Answer to the table's single-card event: rise when named, drop otherwise.
    void OnSingleCardUp(const std::string& cardName);

    void onEnable() override;
    void onDisable() override;
    bool onPointerDown(engine::PointerEvent& e) override;
    bool onPointerUp(engine::PointerEvent& e) override;
    bool onBeginDrag(engine::PointerEvent& e) override;
    bool onDrag(engine::PointerEvent& e) override;
    bool onEndDrag(engine::PointerEvent& e) override;
    bool isRaycastTarget() const override { return true; }
    // The keyboard focus rests on the player's own hand cards.
    bool acceptsKeyFocus() const override;

private:
    // of() for every node: a view of a derived type, or one that is not the last component.
    static CardCell* ofAnyPlace(const engine::Node& n);
    // Moves the card to its resting place in the player's hand (no-op outside the hand).
    void settleInHand();
    bool raised_ = false;  // drawn with the raised look (lifted by raiseLift())
};
