// Finding a node's card view, where a hand slide puts the cards, and the list of a hand's views.
#include <gtest/gtest.h>

#include "support/TestGame.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"

namespace {

// A seat panel with its hand's card container, as the table builds them.
HUDPlayer& seatWithHand(TestGame& game) {
    engine::Node& panel = game.sceneRoot().createChild("Seat");
    HUDPlayer& seat = panel.addComponent<HUDPlayer>();
    seat.tmpCardParent = panel.createChild("Cards").ref();
    return seat;
}

// A view shown on the node's last component is the common case; the rest must still be found.
TEST(CardCellOf, FindsTheViewWhereverItSitsOnItsNode) {
    TestGame game;
    engine::Node& parent = game.sceneRoot().createChild("Hand");

    CardCell& last = CardCell::Create(parent);
    EXPECT_EQ(CardCell::of(last.node()), &last);

    CardCell& covered = CardCell::Create(parent);
    covered.node().addComponent<engine::Image>();  // the view is no longer the last component
    EXPECT_EQ(CardCell::of(covered.node()), &covered);

    engine::Node& bare = parent.createChild("Bare");
    EXPECT_EQ(CardCell::of(bare), nullptr);
    bare.addComponent<engine::Image>();
    EXPECT_EQ(CardCell::of(bare), nullptr);

    last.destroy();  // a view on its way out is no view
    EXPECT_EQ(CardCell::of(last.node()), nullptr);
}

// The slide lays each live card at the slot of its child position; a card leaving the hand
// (destroyed but not yet collected) still holds its place among the children.
TEST(HandSlide, EachCardGoesToTheSlotOfItsChildPosition) {
    TestGame game;
    HUDPlayer& seat = seatWithHand(game);
    engine::Node& hand = *seat.tmpCardParent;
    std::vector<CardCell*> cards;
    for (int i = 0; i < 4; ++i) cards.push_back(&CardCell::Create(hand));
    cards[1]->node().destroy();

    seat.ResetUserCards();
    const int kept[] = {0, 2, 3};  // child positions of the live cards as the slide starts
    for (int i : kept) EXPECT_TRUE(game.engine().tweens().isTweening(cards[static_cast<size_t>(i)]->node())) << i;
    game.advance(0.2);
    for (int i : kept) {
        const engine::Vec3 at = cards[static_cast<size_t>(i)]->node().localPosition();
        EXPECT_NEAR(at.x, seat.slot(i).x, 1e-3) << i;
        EXPECT_NEAR(at.y, seat.slot(i).y, 1e-3) << i;
    }
    // Three cards left: the layout is centred for three, whatever was destroyed.
    EXPECT_FLOAT_EQ(seat._Posx, seat._factor * 0.5f * 3);
}

// The player's list of hand views is brought up to the hand whatever it held before: views in
// child order, none left over, gone ones replaced.
TEST(HandRefs, AssignedListIsTheHandInChildOrder) {
    TestGame game;
    HUDPlayer& seat = seatWithHand(game);
    engine::Node& hand = *seat.tmpCardParent;
    CardCell& a = CardCell::Create(hand);
    CardCell& b = CardCell::Create(hand);
    CardCell& c = CardCell::Create(hand);
    engine::Node& elsewhere = game.sceneRoot().createChild("Pile");
    CardCell& other = CardCell::Create(elsewhere);

    const auto got = [](const std::vector<engine::Ref<CardCell>>& refs) {
        std::vector<CardCell*> out;
        for (const auto& r : refs) out.push_back(r.get());
        return out;
    };
    std::vector<engine::Ref<CardCell>> refs{b.ref<CardCell>(), a.ref<CardCell>(), other.ref<CardCell>(),
                                            other.ref<CardCell>()};
    seat.assignCardRefs(refs);
    EXPECT_EQ(got(refs), (std::vector<CardCell*>{&a, &b, &c}));

    b.node().destroy();  // leaves the hand
    seat.assignCardRefs(refs);
    EXPECT_EQ(got(refs), (std::vector<CardCell*>{&a, &c}));

    refs.clear();
    seat.assignCardRefs(refs);
    EXPECT_EQ(got(refs), (std::vector<CardCell*>{&a, &c}));
}

}  // namespace
