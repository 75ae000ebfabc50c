// The table at its fullest, drawn offscreen at 1280 × 720: every seat with two long spreads, the
// player holding six cards with one raised, the turn hints and the status line up. Each layout
// piece must lie inside the screen and clear of the others, and every spread card must show its
// rank in the drawn picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "support/TableFixture.h"
#include "table/RECTTransform.h"
#include "table/TableArt.h"
#include "table/TableLayout.h"

namespace {

using engine::Rect;

struct Piece {
    std::string name;
    Rect r;
};

bool overlap(const Rect& a, const Rect& b) {
    // Touching edges do not count: shared borders are a layout's normal seams.
    const float e = 0.5f;
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

bool inside(const Rect& r) { return r.x >= -640 && r.y >= -360 && r.x + r.w <= 640 && r.y + r.h <= 360; }

Rect unite(const Rect& a, const Rect& b) {
    if (a.w <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string show(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f..%.0f × %.0f..%.0f]", r.x, r.x + r.w, r.y, r.y + r.h);
    return buf;
}

// Lays `count` cards from the deck as one spread of seat `s`.
void spreadFromDeck(TableFixture& t, int s, int count) {
    GS& g = TableFixture::gs();
    PlayUI::CellList list;
    for (int i = 0; i < count && !g.totalCards.empty(); ++i) {
        CardCell& c = g.cardPrefeb(t.table().node());
        c._card = g.totalCards.back();
        g.totalCards.pop_back();
        c.ShowFace();
        list.push_back(c.ref<CardCell>());
    }
    t.table().SpreadCardTable(s, list);
}

// Whether the drawn picture shows rank ink (dark or red on the card stock) in the canvas rectangle.
bool showsInk(const platform::OffscreenRenderer& out, const Rect& r) {
    int ink = 0, paper = 0;
    for (int y = int(360 - (r.y + r.h)); y < int(360 - r.y); ++y)
        for (int x = int(640 + r.x); x < int(640 + r.x + r.w); ++x) {
            const uint32_t p = out.pixel(x, y);
            const int R = (p >> 16) & 0xFF, G = (p >> 8) & 0xFF, B = p & 0xFF;
            if (R > 200 && G > 200 && B > 200) ++paper;
            else if ((R < 90 && G < 90 && B < 110) || (R > 150 && G < 90 && B < 90)) ++ink;
        }
    return ink >= 6 && paper >= ink;
}

struct FullTable {
    int players;
    int spreadLength;
};

class TableLayoutRender : public ::testing::TestWithParam<FullTable> {};

TEST_P(TableLayoutRender, PiecesLieInsideTheScreenAndClearOfEachOther) {
    const FullTable c = GetParam();
    TableFixture t(c.players);
    TableArt::registerSprites();
    std::vector<std::vector<std::string>> hands{{"L2", "K5", "C9", "F12", "L13"}, {"K1", "C3", "F6", "L10", "K11"},
                                                {"C4", "F7", "L11", "K12", "C13"}};
    hands.resize(static_cast<size_t>(c.players));
    t.open(hands, {"F2"}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(t.deckButton());
    t.settle();
    ASSERT_EQ(t.handOf(0).size(), 6u);
    for (int s : t.table().seatsInPlay())
        for (int k = 0; k < 2; ++k) spreadFromDeck(t, s, c.spreadLength);
    t.settle();
    t.game.tap(t.mine("K5")->node());  // one raised card
    t.settle(0.5);
    for (const char* hint : {"Table/DeckHint", "Table/PileHint", "Table/SpreadHint"}) t.node(hint)->setActive(true);
    for (int s : t.table().seatsInPlay())
        if (engine::Text* caption = s ? t.table().lastMoveTxt[static_cast<size_t>(s)].get() : nullptr)
            caption->text = "Took the open 2\u2660, spread 4\u2665 5\u2665 6\u2665 and three 9s, hit 7\u2663 and discarded K\u2663";

    platform::OffscreenRenderer out(1280, 720, {}, &t.game.engine().sprites());
    out.render(t.game.engine());
    EXPECT_TRUE(out.scene().sprites().unknownNames().empty());

    std::vector<Piece> pieces;
    auto add = [&](const std::string& name, const std::string& path) {
        engine::Node* n = t.node(path);
        ASSERT_NE(n, nullptr) << path;
        pieces.push_back({name, n->worldRect()});
    };
    const std::vector<int> seats = t.table().seatsInPlay();
    for (int s : seats) {
        add("panel " + std::to_string(s), "Table/Seat" + std::to_string(s) + "/Panel");
        for (int k = 0; k < 2; ++k) {
            RECTTransform* area = t.seat(s)._tableGrps[static_cast<size_t>(k)].get();
            ASSERT_NE(area, nullptr);
            Rect u{0, 0, 0, 0};
            for (CardCell* card : area->playerCardList()) u = unite(u, card->node().worldRect());
            ASSERT_GT(u.w, 0) << "seat " << s << " spread " << k;
            // Each card's left strip stays in view; its rank mark sits in that strip's top corner.
            for (CardCell* card : area->playerCardList()) {
                const Rect r = card->node().worldRect();
                EXPECT_TRUE(showsInk(out, {r.x + 2, r.y + r.h - 34, TableLayout::kSpreadStep - 6, 30}))
                    << "seat " << s << " spread " << k << " card " << TableFixture::shortOf(*card->_card) << " " << show(r);
            }
            pieces.push_back({"spread " + std::to_string(s) + "." + std::to_string(k), u});
        }
        if (s != 0) add("last move " + std::to_string(s), "Table/LastMove" + std::to_string(s));
        engine::Node* tag = t.node("Table/SpreadOwner" + std::to_string(s));
        ASSERT_TRUE(tag && tag->activeSelf());
        EXPECT_EQ(tag->getComponent<engine::Text>()->text, t.seat(s).playerData.Name->text);
        pieces.push_back({"owner " + std::to_string(s), tag->worldRect()});
    }
    Rect hand{0, 0, 0, 0};
    for (CardCell* card : t.seat(0).playerCardList()) hand = unite(hand, card->node().worldRect());
    pieces.push_back({"hand", hand});
    for (int s : seats) {
        if (s == 0) continue;
        Rect robot{0, 0, 0, 0};
        for (CardCell* card : t.seat(s).playerCardList()) robot = unite(robot, card->node().worldRect());
        pieces.push_back({"robot hand " + std::to_string(s), robot});
    }
    add("drop area", "Table/DiscardArea");
    add("deck hint", "Table/DeckHint");
    add("pile hint", "Table/PileHint");
    add("mode plate", "Table/ModePlate");
    add("spread hint", "Table/SpreadHint");
    add("pot", "Table/Pot");
    add("pot amount", "Table/PotAmount");
    add("back", "Table/BackBtn");
    add("help", "Table/HelpBtn");
    add("leaderboard", "Table/LeaderboardBtn");
    add("knock", "Table/GameOption/KnockBtn");
    add("sort", "Table/GameOption/SortBtn");
    add("deadwood", "Table/DeadwoodLabel");
    add("status line", "Table/StatusLine");
    add("moves", "Table/MovesBtn");

    for (const Piece& p : pieces) EXPECT_TRUE(inside(p.r)) << p.name << " " << show(p.r);
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(overlap(pieces[i].r, pieces[j].r))
                << pieces[i].name << " " << show(pieces[i].r) << " overlaps " << pieces[j].name << " " << show(pieces[j].r);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableLayoutRender,
                         ::testing::Values(FullTable{3, 5}, FullTable{2, 5}, FullTable{3, 3}));

}  // namespace
