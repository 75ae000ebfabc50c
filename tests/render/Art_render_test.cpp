// Generated pictures and sounds: every name the game uses gets distinct, non-empty art, unknown
// names a stand-in, and every effect a clip that actually makes a sound.
#include <gtest/gtest.h>

#include <set>

#include "cards/CardFaces.h"
#include "platform/render/ArtFactory.h"
#include "platform/render/ClipRegistry.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/MixerAudio.h"
#include "platform/render/Pixmap.h"

using platform::ArtFactory;
using platform::ArtKind;
using platform::Pixmap;

namespace {

uint64_t digest(const Pixmap& p) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : p.pixels()) h = (h ^ v) * 1099511628211ull;
    return h;
}

int visiblePixels(const Pixmap& p) {
    int n = 0;
    for (uint32_t v : p.pixels()) n += (v >> 24) > 16;
    return n;
}

}  // namespace

TEST(Art, EveryCardFaceIsDistinctAndReadsAsItsSuitAndRank) {
    platform::FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    ArtFactory art(fonts);
    std::set<uint64_t> seen;
    for (const engine::Sprite& s : cardFaceSprites()) {
        auto parsed = ArtFactory::parseCardFace(s.name);
        ASSERT_TRUE(parsed) << s.name;
        auto p = art.paint(s.name, 100, 140);
        ASSERT_TRUE(p) << s.name;
        EXPECT_EQ(ArtFactory::classify(s.name), ArtKind::CardFace) << s.name;
        EXPECT_GT(visiblePixels(*p), 100 * 140 * 9 / 10) << s.name;
        seen.insert(digest(*p));
    }
    EXPECT_EQ(seen.size(), 52u);
    auto back = art.paint(cardfaces::kCardBackName, 100, 140);
    ASSERT_TRUE(back);
    EXPECT_EQ(ArtFactory::classify(cardfaces::kCardBackName), ArtKind::CardBack);
    EXPECT_EQ(seen.count(digest(*back)), 0u);
}

TEST(Art, CardNamesParseLikeTheCardRecord) {
    struct Case { const char* name; int suit, rank; };
    const Case cases[] = {{"L_1", 0, 1}, {"K_13", 1, 13}, {"C_7", 2, 7}, {"F_12", 3, 12}, {"FK5", 3, 5}, {"KC9", 1, 9}};
    for (const Case& c : cases) {
        auto p = ArtFactory::parseCardFace(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->suit, c.suit) << c.name;
        EXPECT_EQ(p->rank, c.rank) << c.name;
    }
    for (const char* bad : {"L_0", "L_14", "L_x", "L", "card_back", "L_123"}) EXPECT_FALSE(ArtFactory::parseCardFace(bad)) << bad;
}

TEST(Art, NamesAreReadAsTheirKind) {
    struct Case { const char* name; ArtKind kind; };
    const Case cases[] = {
        {"U_1", ArtKind::Avatar}, {"U_8", ArtKind::Avatar}, {"table_felt", ArtKind::Felt},
        {"seat_panel", ArtKind::SeatPanel}, {"label_knock", ArtKind::FlyingLabel}, {"tonk_hammer", ArtKind::Hammer},
        {"hammer_blow", ArtKind::HammerBlow}, {"hit_marker", ArtKind::HitMarker}, {"badge_tonk", ArtKind::Badge},
        {"result_row", ArtKind::ResultRow}, {"alert_popup", ArtKind::AlertPanel}, {"deck_counter", ArtKind::DeckCounter},
        {"pot", ArtKind::Pot}, {"coin", ArtKind::Coin}, {"chip_2", ArtKind::Chip}, {"btn_sort", ArtKind::Button},
        {"qwerty", ArtKind::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(ArtFactory::classify(c.name), c.kind) << c.name;
}

TEST(Art, AvatarsDifferAndUnknownNamesGetAStandIn) {
    platform::FontLibrary fonts;
    ArtFactory art(fonts);
    std::set<uint64_t> avatars;
    for (int i = 1; i <= 8; ++i) {
        auto p = art.paint("U_" + std::to_string(i), 96, 96);
        ASSERT_TRUE(p);
        EXPECT_GT(visiblePixels(*p), 96 * 96 / 2);
        avatars.insert(digest(*p));
    }
    EXPECT_EQ(avatars.size(), 8u);
    EXPECT_FALSE(art.paint("qwerty", 50, 50));
    Pixmap stand = art.fallback("qwerty", 50, 50);
    EXPECT_GT(visiblePixels(stand), 50 * 50 * 8 / 10);
    EXPECT_NE(digest(stand), digest(art.fallback("asdfgh", 50, 50)));
}

TEST(Art, FlyingLabelsAreFiveDifferentWords) {
    platform::FontLibrary fonts;
    ArtFactory art(fonts);
    std::set<uint64_t> labels;
    for (int i = 0; i < 5; ++i) {
        Pixmap p = art.flyingLabel(i, 300, 100);
        EXPECT_GT(visiblePixels(p), 1500) << i;
        labels.insert(digest(p));
    }
    EXPECT_EQ(labels.size(), 5u);
}

TEST(Fonts, EverySizeOfASharedFaceDrawsAsIfOpenedAtThatSize) {
    platform::FontLibrary shared;
    ASSERT_TRUE(shared.ok());
    // Sizes visited in turn, as scaling text does, and an outlined face beside the plain one.
    struct Case { int px; bool bold; int outline; };
    const Case cases[] = {{20, false, 0}, {40, false, 0}, {20, true, 0}, {20, false, 2}, {13, false, 0}, {20, false, 0}};
    for (const Case& c : cases) {
        platform::FontLibrary own;
        const platform::TextMask got = shared.mask("Tonk 42", c.px, c.bold, c.outline);
        const platform::TextMask want = own.mask("Tonk 42", c.px, c.bold, c.outline);
        SCOPED_TRACE(testing::Message() << c.px << (c.bold ? " bold" : "") << " outline " << c.outline);
        EXPECT_GT(got.h, c.px / 2);
        EXPECT_EQ(got.w, want.w);
        EXPECT_EQ(got.h, want.h);
        EXPECT_TRUE(got.alpha == want.alpha);
    }
}

TEST(Sound, EveryEffectTheGamePlaysIsAnAudibleClip) {
    platform::ClipRegistry clips = platform::ClipRegistry::synthesized();
    for (const char* name : {"sfx_button", "sfx_chips", "sfx_turn", "sfx_card", "sfx_levelup", "sfx_deal", "sfx_hammer"}) {
        const auto* s = clips.find(name);
        ASSERT_TRUE(s) << name;
        int peak = 0;
        for (int16_t v : *s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 8000) << name;
        EXPECT_LT(s->size() / 2, size_t(platform::ClipRegistry::kRate * 1.5)) << name;  // short effects
        EXPECT_EQ(s->size() % 2, 0u);
    }
    EXPECT_EQ(clips.resolve("4"), "sfx_card");
    EXPECT_EQ(clips.resolve("hammer_hit"), "sfx_hammer");
    EXPECT_EQ(clips.find("nothing"), nullptr);
}

TEST(Sound, MuteSilencesAndUnknownClipsAreIgnored) {
    platform::MixerAudio audio;  // works with or without an output device
    audio.play("sfx_card", 0);
    audio.play("4", 1);
    audio.play("no_such_clip", 0);
    audio.setMuted(true);
    EXPECT_TRUE(audio.muted());
    audio.play("sfx_card", 0);
    audio.setMuted(false);
    audio.play("sfx_chips", 0);
    EXPECT_EQ(audio.playCounts().at("sfx_card"), 2);
    EXPECT_EQ(audio.playCounts().at("sfx_chips"), 1);
    EXPECT_EQ(audio.playCounts().count("no_such_clip"), 0u);
}
