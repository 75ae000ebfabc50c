#include <gtest/gtest.h>

#include <set>

#include "cards/CARD.h"
#include "cards/CardFaces.h"

namespace {

TEST(CardFaces, NamesFollowTheRuleAndDecodeToTheirCard) {
    auto faces = cardFaceSprites();
    ASSERT_EQ(faces.size(), 52u);
    std::set<std::string> names;
    std::size_t i = 0;
    for (CardType suit : {CardType::L, CardType::K, CardType::C, CardType::F}) {
        const char letter = "LKCF"[static_cast<int>(suit)];
        for (int rank = 1; rank <= 13; ++rank, ++i) {
            const std::string& name = faces[i].name;
            names.insert(name);
            ASSERT_GE(name.size(), 3u);
            EXPECT_NE(name.substr(0, 2).find(letter), std::string::npos) << name;
            EXPECT_EQ(name.substr(2), std::to_string(rank));
            CARD c(faces[i]);
            ASSERT_TRUE(c.setCardDetail()) << name;
            EXPECT_EQ(c.card_type, suit) << name;
            EXPECT_EQ(c.card_value, rank) << name;
        }
    }
    EXPECT_EQ(names.size(), 52u);
}

TEST(CardFaces, RegistersFacesAndBackAtCardSize) {
    engine::SpriteRegistry reg;
    registerCardSprites(reg);
    EXPECT_EQ(reg.names().size(), 105u);  // 52 faces, their four-colour versions, the back
    for (const auto& face : cardFaceSprites()) {
        for (const std::string& name : {face.name, engine::kFourColourFacePrefix + face.name}) {
            ASSERT_TRUE(reg.has(name));
            EXPECT_EQ(reg.size(name).x, cardfaces::kCardWidth);
            EXPECT_EQ(reg.size(name).y, cardfaces::kCardHeight);
        }
    }
    EXPECT_TRUE(reg.has(cardfaces::kCardBackName));
}

TEST(CardFaces, FourColourFacesAreAnAliasThatComesAndGoes) {
    engine::SpriteRegistry reg;
    registerCardSprites(reg);
    const std::string diamonds9 = cardfaces::faceName('C', 9);
    EXPECT_EQ(reg.drawnAs(diamonds9), diamonds9);
    useFourColourFaces(reg, true);
    EXPECT_EQ(reg.drawnAs(diamonds9), engine::kFourColourFacePrefix + diamonds9);
    EXPECT_EQ(reg.drawnAs(cardfaces::kCardBackName), cardfaces::kCardBackName);  // the back stays
    useFourColourFaces(reg, false);
    EXPECT_EQ(reg.drawnAs(diamonds9), diamonds9);
}

}  // namespace
