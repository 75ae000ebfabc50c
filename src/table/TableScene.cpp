#include "table/TableScene.h"

#include <string>
#include <string_view>

#include "cards/CardFaces.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/Preloader.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/CoinCollectCell.h"
#include "table/HUDPlayer.h"
#include "table/HitIndicate.h"
#include "table/PlayUI.h"
#include "table/HandSize.h"
#include "table/TableKeys.h"
#include "table/RECTTransform.h"
#include "table/TableArt.h"
#include "table/TableLayout.h"
#include "table/TonkHammer.h"
#include "table/TurnLabel.h"
#include "table/WinUI.h"

namespace tablescene {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace L = TableLayout;

const engine::Color kInk = engine::Color::rgba8(255, 244, 214);
const engine::Color kGold = engine::Color::rgba8(255, 210, 90);

Node& node(Node& parent, std::string_view name, Vec3 pos, Vec2 size = {1, 1}) {
    Node& n = parent.createChild(name);
    n.setLocalPosition(pos);
    n.setSize(size);
    return n;
}

engine::Image& image(Node& parent, std::string_view name, const char* sprite, Vec2 size, Vec3 pos,
                     bool catchesTouch = false) {
    Node& n = node(parent, name, pos, size);
    auto& img = n.addComponent<engine::Image>(sprite);
    img.raycastTarget = catchesTouch;
    return img;
}

engine::Text& text(Node& parent, std::string_view name, const std::string& s, float fontSize, Vec2 size, Vec3 pos,
                   engine::Color color = kInk) {
    Node& n = node(parent, name, pos, size);
    auto& t = n.addComponent<engine::Text>(s, fontSize);
    t.color = color;
    return t;
}

template <class Fn>
engine::Button& button(Node& parent, std::string_view name, const char* sprite, Vec2 size, Vec3 pos, Fn onClick,
                       const std::string& caption = {}) {
    auto& img = image(parent, name, sprite, size, pos, true);
    auto& b = img.node().addComponent<engine::Button>();
    b.addListener(onClick);
    if (!caption.empty()) text(img.node(), "Label", caption, 24, {size.x - 10, size.y - 10}, {0, 0, 0}).bold = true;
    return b;
}

HUDPlayer& seatPanel(Node& table, int index, const L::SeatLayout& at) {
    Node& seatNode = node(table, "Seat" + std::to_string(index), {0, 0, 0}, {1280, 720});
    auto& hud = seatNode.addComponent<HUDPlayer>();
    hud.setFactor(at.factor);
    hud.isLocalPlayer = index == 0;

    Node& panel = node(seatNode, "Panel", at.avatar, L::kSeatPanel);
    auto& group = panel.addComponent<engine::CanvasGroup>();
    hud._playerBG = group.ref<engine::CanvasGroup>();
    image(panel, "Background", TableArt::kSeatPanel, L::kSeatPanel, {0, 0, 0});
    auto& glow = image(panel, "TurnIndicator", TableArt::kSeatTurnGlow, {110, 110}, {0, 0, 0});
    glow.node().setActive(false);
    hud.turnIndicator = glow.node().ref();
    auto& anim = glow.node().addComponent<engine::Animator>();
    hud.turnAnim = anim.ref<engine::Animator>();
    auto& pic = image(panel, "ProfilePic", "U_1", {90, 90}, {0, 0, 0});
    hud.playerData.ProfilePic = pic.ref<engine::Image>();
    hud.playerData.Name =
        text(panel, "Name", index == 0 ? "You" : "", 22, {200, 28}, {0, 62, 0}).ref<engine::Text>();
    hud.playerData.Chips = text(panel, "Chips", "", 22, {200, 28}, {0, -62, 0}, kGold).ref<engine::Text>();
    hud.coinRef = node(panel, "CoinRef", {0, 0, 0}).ref();

    hud.tmpCardParent = node(seatNode, "Hand", at.hand).ref();
    for (int k = 0; k < 2; ++k) {
        Node& area = node(table, "Spread" + std::to_string(index) + "_" + std::to_string(k), at.areas[k], L::kSpreadCard);
        auto& rt = area.addComponent<RECTTransform>();
        rt._rect = area.ref();
        rt._addFactor = at.addFactor[k];
        rt._playerIndex = index;
        hud._tableGrps[static_cast<size_t>(k)] = rt.ref<RECTTransform>();
        if (k == 0) {
            // The owner's name just above the first card of the seat's spreads, on the side they grow from.
            const float dir = at.addFactor[0] >= 0 ? 1.f : -1.f;
            const float edge = at.areas[0].x + dir * (L::kSpreadStep - L::kSpreadCard.x / 2);
            const Vec2 tagSize{200, 20};
            auto& tag = text(table, "SpreadOwner" + std::to_string(index), "", 16, tagSize,
                             {edge + dir * tagSize.x / 2, at.areas[0].y + L::kSpreadCard.y / 2 + tagSize.y / 2 + 1, 0}, kGold);
            tag.align = dir > 0 ? engine::Text::Align::Left : engine::Text::Align::Right;
            tag.node().setActive(false);
            rt._ownerTag = tag.ref<engine::Text>();
        }
    }
    return hud;
}

}  // namespace

void buildPlaying(Node& root) {
    TableArt::registerSprites();
    auto& sprites = engine::app().sprites();
    if (!sprites.has(cardfaces::kCardBackName)) registerCardSprites(sprites);

    Node& table = node(root, "Table", {0, 0, 0}, {1280, 720});
    // The controller's start() runs on the next frame, after every reference below is wired.
    auto& ui = table.addComponent<PlayUI>();
    table.addComponent<TableKeys>();
    table.addComponent<HandSize>();
    auto self = ui.ref<PlayUI>();
    auto games = [self](const char* cmd) {
        std::string c = cmd;
        return [self, c] {
            if (auto* t = self.get()) t->OnGamesOptions(c);
        };
    };
    auto tableOptions = [self](const char* cmd) {
        std::string c = cmd;
        return [self, c] {
            if (auto* t = self.get()) t->OnPlayingOptionClick(c);
        };
    };

    image(table, "Background", TableArt::kTableBg, {1280, 720}, {0, 0, 0});
    auto& drop = image(table, "DiscardArea", TableArt::kDiscardArea, L::kDropSize, L::kDropCentre);
    ui.deckBGRef = drop.node().ref();
    image(table, "DeckSlot", TableArt::kDeckSlot, {82, 116}, L::kDeck);
    image(table, "PileSlot", TableArt::kDeckSlot, {82, 116}, L::kPile);
    ui.deckCardRef[0] = node(table, "DeckRef", L::kDeck).ref();
    ui.deckCardRef[1] = node(table, "PileRef", L::kPile).ref();
    auto& deck = button(table, "Deck", cardfaces::kCardBackName, L::kPileCard, L::kDeck, games("deck"));
    deck.interactable = false;
    ui.deckInitCard = deck.ref<engine::Button>();
    // Figures on the felt sit on dark plates: light text straight on the green reads too faintly.
    image(table, "DeckCountPlate", TableArt::kFigurePlate, {96, 28}, L::kDeck + Vec3{0, -72, 0});
    ui.totaldeckTxt = text(table, "DeckCount", "52", 22, {80, 26}, L::kDeck + Vec3{0, -72, 0}).ref<engine::Text>();
    // The deal's commitment on a plate of its own, shown only for a fair deal.
    auto& dealPlate = image(table, "DealPlate", TableArt::kFigurePlate, {196, 20}, L::kDeck + Vec3{0, -94, 0});
    dealPlate.node().setActive(false);
    ui.dealTxt = text(dealPlate.node(), "DealCommitment", "", 13, {188, 18}, {0, 0, 0}).ref<engine::Text>();

    auto& pot = image(table, "Pot", TableArt::kPot, {64, 64}, L::kPot);
    ui.potAmount = pot.node().ref();
    image(table, "PotAmountPlate", TableArt::kFigurePlate, {96, 28}, L::kPot + Vec3{0, -46, 0});
    ui.potAmountTxt = text(table, "PotAmount", "0", 24, {90, 28}, L::kPot + Vec3{0, -46, 0}, kGold).ref<engine::Text>();
    auto& mode = image(table, "ModePlate", TableArt::kModePlate, {170, 40}, L::kModePlate);
    ui._gameModeTxt = text(mode.node(), "ModeText", "Classic", 22, {160, 32}, {0, 0, 0}).ref<engine::Text>();

    // Robots first, then the player's seat, so the player's hand draws above the table.
    std::array<HUDPlayer*, 3> seats{};
    seats[1] = &seatPanel(table, 1, L::kSeats[1]);
    seats[2] = &seatPanel(table, 2, L::kSeats[2]);
    ui.TempCardParent = node(table, "DiscardPile", {0, 0, 0}).ref();
    seats[0] = &seatPanel(table, 0, L::kSeats[0]);
    for (int i = 0; i < 3; ++i) ui._Players[static_cast<size_t>(i)] = seats[static_cast<size_t>(i)]->ref<HUDPlayer>();
    for (int i = 1; i < 3; ++i) {
        // White, not the cream of the other labels: it lies straight on the felt.
        auto& caption = text(table, "LastMove" + std::to_string(i), "", 15, L::kLastMoveSize, L::kLastMove[static_cast<size_t>(i)],
                             engine::Color::white());
        caption.wrap = true;
        caption.valign = engine::Text::VAlign::Top;
        caption.align = i == 1 ? engine::Text::Align::Left : engine::Text::Align::Right;
        ui.lastMoveTxt[static_cast<size_t>(i)] = caption.ref<engine::Text>();
    }

    for (int k = 0; k < 2; ++k) {
        auto& hint = image(table, k == 0 ? "DeckHint" : "PileHint", TableArt::kHintArrow, {48, 48},
                           (k == 0 ? L::kDeck : L::kPile) + L::kHintAbove);
        hint.node().setActive(false);
        ui.handIndicator[static_cast<size_t>(k)] = hint.node().ref();
    }

    auto& spreadBtn = button(table, "SpreadHint", TableArt::kSpreadHint, L::kSpreadHintSize, L::kSpreadHint, games("spread"));
    ui._tableSpreadBtn = spreadBtn.ref<engine::Button>();
    ui._tableIndicator = spreadBtn.node().ref();
    ui._tableAnimator = spreadBtn.node().addComponent<engine::Animator>().ref<engine::Animator>();
    ui._tableMsg = text(spreadBtn.node(), "Msg", "", 22, L::kSpreadHintSize - Vec2{14, 14}, {0, 0, 0}).ref<engine::Text>();
    spreadBtn.node().setActive(false);

    Node& options = node(table, "GameOption", {0, 0, 0});
    options.setActive(false);
    ui._gameOption = options.ref();
    auto& knock = button(options, "KnockBtn", TableArt::kButtonKnock, {140, 60}, L::kKnock, games("knock"), "Knock");
    knock.interactable = false;
    ui._knockBtn = knock.ref<engine::Button>();
    ui._knockImg = knock.node().getComponent<engine::Image>()->ref<engine::Image>();
    ui._knockTxt = text(options, "KnockTxt", "", 18, {200, 24}, L::kKnock + Vec3{0, -44, 0}).ref<engine::Text>();
    auto& sort = button(options, "SortBtn", TableArt::kButtonSort, {140, 60}, L::kSort, games("sort"), "Sort");
    ui._sortBtn = sort.node().ref();
    ui._sorttnRef = node(options, "SortRef", L::kKnock).ref();
    // The hint: the strong robot's choice for the player's turn (offered when the setting is on).
    auto& hint = button(table, "HintBtn", TableArt::kButtonSort, {140, 60}, L::kHintBtn, [self] {
        if (auto* t = self.get()) t->ShowHint();
    }, "Hint");
    ui.hintBtn = hint.node().ref();
    auto& hintLine = image(table, "HintLine", "", L::kHintLineSize, L::kHintLine);
    hintLine.color = {0.05f, 0.05f, 0.02f, 0.7f};
    hintLine.raycastTarget = false;
    ui.hintTxt = text(hintLine.node(), "Text", "", 18, L::kHintLineSize - Vec2{16, 2}, {0, 0, 0}, kGold).ref<engine::Text>();
    hintLine.node().setActive(false);

    auto& dwBg = image(table, "DeadwoodLabel", TableArt::kDeadwoodBg, L::kDeadwoodSize, L::kDeadwood);
    dwBg.node().setLocalScale({0, 0, 0});
    ui.userDeadwood = text(dwBg.node(), "Deadwood", "0", 30, {140, 44}, {0, 0, 0}).ref<engine::Text>();

    button(table, "BackBtn", TableArt::kButtonBack, {56, 56}, L::kBack, tableOptions("back"));
    button(table, "HelpBtn", TableArt::kButtonHelp, {56, 56}, L::kHelp, tableOptions("help"));
    button(table, "LeaderboardBtn", TableArt::kButtonLeaderboard, {56, 56}, L::kLeaderboard, tableOptions("leaderboard"));

    auto& countdown = image(table, "Countdown", TableArt::kCountdown, {200, 200}, L::kDropCentre);
    countdown.node().setLocalScale({0, 0, 0});
    ui.countdownObj = countdown.node().ref();
    ui.countdownTxt = text(countdown.node(), "Count", "", 96, {160, 110}, {0, 12, 0}, kGold).ref<engine::Text>();
    ui.countdownTxt->bold = true;
    text(countdown.node(), "Caption", "Get ready", 22, {160, 30}, {0, -56, 0});

    // Status line and the log of robot moves.
    auto& status = image(table, "StatusLine", "", L::kStatusSize, L::kStatusLine);
    status.color = {0.04f, 0.08f, 0.06f, 0.55f};
    ui.statusTxt = text(status.node(), "Text", "", 17, L::kStatusSize - Vec2{16, 2}, {0, 0, 0}).ref<engine::Text>();
    auto moves = [self] {
        if (auto* t = self.get()) t->ToggleMoveLog();
    };
    auto& movesBtn = button(table, "MovesBtn", TableArt::kButtonSort, {110, 26}, L::kMovesButton, moves);
    text(movesBtn.node(), "Label", "Moves", 16, {100, 24}, {0, 0, 0}).bold = true;
    auto& panel = image(table, "MoveLog", "", L::kMoveLogSize, L::kMoveLogPanel, true);
    panel.color = {0.03f, 0.06f, 0.09f, 0.92f};
    panel.node().addComponent<engine::Button>().addListener(moves);  // a tap on the panel closes it
    text(panel.node(), "Title", "Last robot moves", 18, {L::kMoveLogSize.x - 30, 26}, {0, L::kMoveLogSize.y / 2 - 20, 0}, kGold).bold =
        true;
    for (size_t i = 0; i < MoveLog::kDefaultCapacity; ++i) {
        auto& row = text(panel.node(), "Row" + std::to_string(i), "", 16, {L::kMoveLogSize.x - 30, 24},
                         {0, L::kMoveLogSize.y / 2 - 48 - 25.f * static_cast<float>(i), 0});
        row.align = engine::Text::Align::Left;
        ui.moveLogRows.push_back(row.ref<engine::Text>());
    }
    ui.dealFullTxt = text(panel.node(), "Deal", "", 12, {L::kMoveLogSize.x - 30, 16}, {0, -L::kMoveLogSize.y / 2 + 10, 0})
                         .ref<engine::Text>();
    panel.node().setActive(false);
    ui.moveLogPanel = panel.node().ref();

    for (size_t k = 0; k < L::kLevelCurve.size(); ++k)
        ui._curveLevelBonus[k] = node(table, "LevelCurve" + std::to_string(k), L::kLevelCurve[k]).ref();
    ui.TempCoinParent = node(table, "CoinLayer", L::kCoinLayer).ref();
    ui.EventSystemObj = node(table, "EventSystem", {0, 0, 0}).ref();

    ui.winPrefeb = [](Node& p) -> WinUI& { return WinUI::Create(p); };
    ui.turnPrefeb = [](Node& p) -> TurnLabel& { return TurnLabel::Create(p); };
    ui.tonkHammerPrefeb = [](Node& p) -> TonkHammer& {
        TonkHammer& h = TonkHammer::Create(p);
        h.node().setLocalPosition(L::kHammer);
        return h;
    };
    ui._hitPrefeb = [](Node& p) -> HitIndicate& { return HitIndicate::Create(p); };
    ui.coinPrefeb = [](Node& p) -> Node& {
        Node& c = p.createChild("BonusCoin");
        c.setSize({48, 48});
        c.addComponent<engine::Image>(TableArt::kBonusCoin).raycastTarget = false;
        return c;
    };
    // The busy indicator shown before leaving the table.
    Preloader::Create(root);
}


}  // namespace tablescene
