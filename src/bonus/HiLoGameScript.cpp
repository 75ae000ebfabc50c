#include "bonus/HiLoGameScript.h"

#include "bonus/BonusArt.h"
#include "bonus/HiLoCard.h"
#include "bonus/HiLoRules.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "table/TableArt.h"
#include "widgets/AlertUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<HiLoGameScript> HiLoGameScript::Inst;

namespace {
const engine::Vec3 kWest{-170, 72, 0};
const engine::Vec3 kStock{170, 72, 0};
const engine::Color kLossInk = engine::Color::rgba8(255, 120, 100);
constexpr int kMaxRedraws = 1000;

// A caption above a value, as the running game's panel shows them.
engine::Text& stat(engine::Node& parent, const std::string& name, const std::string& caption, float x) {
    lobbyui::image(parent, name + "Plate", BonusArt::kStatPlate, {150, 92}, {x, 0, 0}).raycastTarget = false;
    lobbyui::text(parent, name + "Caption", caption, 20, {140, 26}, {x, 24, 0}, lobbyui::kPanelInk);
    auto& v = lobbyui::text(parent, name, "", 30, {140, 40}, {x, -12, 0}, lobbyui::kPanelValue);
    v.bold = true;
    return v;
}
}  // namespace

HiLoGameScript& HiLoGameScript::Create(engine::Node& parent) {
    BonusArt::registerSprites();
    engine::Node& root = parent.createChild("HiLoGameScript");
    auto& ui = root.addComponent<HiLoGameScript>();
    Inst = ui.ref<HiLoGameScript>();
    ui.buildFrame(root, "Hi-Lo", {1040, 640});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<HiLoGameScript>();
    auto on = [self](const char* command) {
        return [self, command] {
            if (auto* u = self.get()) u->HiLoButtons(command);
        };
    };

    // No stake has been entered on a freshly opened table, so the heading prompts for one.
    auto& x = lobbyui::text(panel, "WinX", hilo_rules::multiplierHeading(0), 34, {500, 44}, {0, 268, 0},
                            lobbyui::kPanelHeading);
    x.bold = true;
    ui.winXText = x.ref<engine::Text>();

    engine::Node& felt = lobbyui::image(panel, "Felt", BonusArt::kHiLoFelt, {960, 290}, {0, 72, 0}).node();
    felt.getComponent<engine::Image>()->raycastTarget = false;
    const engine::Vec2 slot{140, 196};
    for (auto [name, pos, caption] : {std::tuple{"WestSlot", kWest, "Card to beat"}, std::tuple{"StockSlot", kStock, "Next card"}}) {
        lobbyui::image(panel, name, TableArt::kDeckSlot, slot, pos).raycastTarget = false;
        lobbyui::text(panel, std::string(name) + "Caption", caption, 22, {200, 28}, pos + engine::Vec3{0, 118, 0},
                      lobbyui::kPanelInk);
    }
    lobbyui::text(panel, "Rule", "Will the next card be higher or lower? The ace is the highest card.", 22,
                  {800, 28}, {0, 234, 0}, lobbyui::kPanelInk);
    engine::Node& west = panel.createChild("WestCardRef");
    west.setSize({1, 1});
    west.setLocalPosition(kWest);
    ui.westCardRef = west.ref();
    engine::Node& stock = panel.createChild("StockCardRef");
    stock.setSize({1, 1});
    stock.setLocalPosition(kStock);
    ui.stockCardRef = stock.ref();
    engine::Node& cards = panel.createChild("CardContainer");
    cards.setSize({1, 1});
    ui.CardContainer = cards.ref();
    auto& loss = lobbyui::text(panel, "Loss", "", 32, {600, 40}, {0, -46, 0}, kLossInk);
    loss.bold = true;
    ui.lossText = loss.ref<engine::Text>();

    // Stake entry.
    engine::Node& bet = panel.createChild("BetSelection");
    bet.setSize({960, 140});
    bet.setLocalPosition({0, -150, 0});
    ui.BetSelection = bet.ref();
    lobbyui::text(bet, "StakeCaption", "Your stake", 26, {200, 34}, {-330, 0, 0}, lobbyui::kPanelInk);
    engine::Node& field = lobbyui::image(bet, "StakeInput", BonusArt::kNameField, {320, 60}, {-60, 0, 0}).node();
    auto& input = field.addComponent<engine::InputField>();
    input.placeholder = "Type a stake";
    input.characterLimit = static_cast<int>(hilo_rules::kMaxStakeDigits) + 4;  // room to paste, cleaned at once
    input.onValueChanged([self](const std::string&) {
        if (auto* u = self.get()) u->onStakeTyped();
    });
    ui.BetInputText = input.ref<engine::InputField>();
    lobbyui::button(bet, "PlayNow", LobbyArt::kButtonGreen, "PLAY NOW", {220, 70}, {250, 0, 0}, on("playnow"));
    lobbyui::text(bet, "Hint", "Enter plays. Arrow keys guess.", 20, {420, 26}, {-60, -50, 0}, lobbyui::kPanelInk);

    // The running game.
    engine::Node& info = panel.createChild("GameInfoObj");
    info.setSize({960, 140});
    info.setLocalPosition({0, -150, 0});
    ui.GameInfoObj = info.ref();
    ui.BetAmountText = stat(info, "Stake", "Stake", -390).ref<engine::Text>();
    ui.WinAmountText = stat(info, "Win", "You can win", -230).ref<engine::Text>();
    ui.AvailableCountText = stat(info, "Needed", "Guesses left", -70).ref<engine::Text>();
    auto guess = [&](const char* name, const char* sprite, const char* arrow, const char* label, float xPos,
                     const char* command) {
        auto& b = lobbyui::button(info, name, sprite, "", {200, 84}, {xPos, 0, 0}, on(command));
        lobbyui::image(b.node(), "Arrow", arrow, {40, 40}, {-62, 0, 0}).raycastTarget = false;
        auto& t = lobbyui::text(b.node(), "Label", label, 32, {120, 60}, {22, 0, 0});
        t.bold = true;
        return b.ref<engine::Button>();
    };
    ui.btnList[0] = guess("High", LobbyArt::kButtonGreen, BonusArt::kArrowUp, "HIGH", 150, "high");
    ui.btnList[1] = guess("Low", LobbyArt::kButtonRed, BonusArt::kArrowDown, "LOW", 375, "low");

    auto& reset = lobbyui::button(panel, "Reset", LobbyArt::kButtonBlue, "TRY AGAIN", {240, 64}, {0, -262, 0},
                                  on("reset"));
    ui.ResetBtn = reset.node().ref();

    // Opening state.
    if (auto* t = ui.lossText.get()) t->text = "";
    info.setActive(false);
    reset.node().setActive(false);
    ui.ButtonInteractable(false);
    ui.cardCount = 0;
    ui.CardList.clear();
    return ui;
}

void HiLoGameScript::start() {
    PopupScreen::start();
    if (auto* f = BetInputText.get()) engine::app().input().focus(f);
}

void HiLoGameScript::onDestroy() {
    payWin();  // taken away (a scene change) before the winning card landed
    if (Inst.get() == this) Inst.reset();
}

void HiLoGameScript::update() {
    PopupScreen::update();
    if (closing()) return;
    // The keys this screen uses are taken, so the keyboard focus does not act on them as well.
    // A key acts only where a tap could: a notice opened over the screen (the win) takes the keys.
    engine::Input& in = engine::app().input();
    const auto reachable = [&in](const engine::Node* n) { return n && engine::KeyFocus::reachable(in, *n); };
    if (guessesEnabled() && btnList[0] && reachable(&btnList[0]->node())) {
        if (in.takeKey(engine::Input::Key::Up)) HiLoButtons("high");
        else if (in.takeKey(engine::Input::Key::Down)) HiLoButtons("low");
    }
    // Enter plays (or deals again) unless the keyboard focus is on another control: then it
    // presses that one.
    const engine::KeyFocus& focus = engine::Engine::get().keyFocus();
    const bool focusElsewhere = focus.ringVisible() && !(BetInputText && focus.focused() == &BetInputText->node());
    if (!focusElsewhere && in.keyPressed(engine::Input::Key::Enter)) {
        const char* action = nullptr;
        if (ResetBtn && ResetBtn->activeSelf()) action = reachable(ResetBtn.get()) ? "reset" : nullptr;
        else if (BetSelection && BetSelection->activeSelf() && BetInputText && reachable(&BetInputText->node()))
            action = "playnow";
        if (action && in.takeKey(engine::Input::Key::Enter)) HiLoButtons(action);
    }
}

bool HiLoGameScript::guessesEnabled() const {
    const engine::Button* b = btnList[0].get();
    return b && b->interactable && GameInfoObj && GameInfoObj->activeSelf();
}

void HiLoGameScript::onStakeTyped() {
    engine::InputField* f = BetInputText.get();
    if (!f) return;
    const hilo_rules::CleanStake clean = hilo_rules::cleanStakeText(f->text());
    if (clean.text == f->text()) return;
    f->setText(clean.text);
    if (!clean.message.empty()) GS::ShowToastMsg(clean.message, 2);
}

void HiLoGameScript::HiLoButtons(const std::string& command) {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
    if (command == "playnow") {
        onPlayNow();
    } else if (command == "high" || command == "low") {
        // A guess needs a card to beat and no guess still being shown.
        if (!lastCard || judging_ || !guessesEnabled()) return;
        cardCount += 1;
        ButtonInteractable(false);
        DisplayCardOnStockHolder(command == "low");
    } else if (command == "reset") {
        resetGame();
    } else if (command == "close") {
        onCloseScreen();
    }
}

void HiLoGameScript::onPlayNow() {
    GS* gs = GS::Inst.get();
    if (!gs) return;
    const int32_t x = engine::Random::rangeInclusive(hilo_rules::kMinMultiplier, hilo_rules::kMaxMultiplier);
    gs->HiLoRewardXChips = x;
    const std::string text = BetInputText ? BetInputText->text() : std::string();
    const int64_t stake = hilo_rules::stakeValue(hilo_rules::cleanStakeText(text).text);
    if (stake <= 0) {
        GS::ShowToastMsg("Please enter valid bet", 2);
        return;
    }
    betAmount = stake;
    if (betAmount > gs->myProfile.userChip) {
        AlertUI::Open(lobbyui::popupParent(), "Alert", "You don't have enough chips", {2});
        return;
    }
    resetGame();
    if (auto* t = winXText.get()) t->text = hilo_rules::multiplierHeading(x);
    if (auto* t = BetAmountText.get()) t->text = GS::FormatNumber(betAmount);
    if (auto* t = WinAmountText.get()) t->text = GS::FormatNumber(hilo_rules::winAmount(betAmount, x));
    if (auto* t = AvailableCountText.get()) t->text = GS::FormatNumber(hilo_rules::guessesLeft(x, cardCount)) + "X";
    gs->addChips(-betAmount);
    ButtonInteractable(true);

    lastCard = GetRandomizeCard(true, std::nullopt);
    if (engine::Node* west = westCardRef.get()) {
        HiLoCard& view = dealCard(*lastCard, *west);
        auto self = ref<HiLoGameScript>();
        engine::tween::value(view.node(), 0.0f, 1.0f, 0.5, [self](float a) {
            if (auto* u = self.get()) u->CardValueUpdateAlphaForFirstCard(a);
        }).setEase(engine::Ease::OutExpo);
    }
    if (auto* g = GameInfoObj.get()) g->setActive(true);
    if (auto* b = BetSelection.get()) b->setActive(false);
    GS::ShowToastMsg((BetAmountText ? BetAmountText->text : GS::FormatNumber(betAmount)) + " deduct from your account.", 2);
}

HiLoCard& HiLoGameScript::dealCard(const CARD& card, engine::Node& at) {
    HiLoCard& view = HiLoCard::Create(*CardContainer);
    CardList.push_back(view.ref<HiLoCard>());
    CurrentCardCell = view.ref<HiLoCard>();
    view.SetCard(card);
    view.node().setPosition(at.position());
    return view;
}

CARD HiLoGameScript::GetRandomizeCard(bool isFirst, const std::optional<CARD>& prev) {
    GS* gs = GS::Inst.get();
    CARD card;
    if (!gs || gs->OriginalCard.empty()) return card;
    const int32_t last = hilo_rules::lastDrawIndex(gs->OriginalCard.size());
    auto draw = [&] {
        CARD c(gs->OriginalCard[static_cast<size_t>(engine::Random::rangeInclusive(0, last))]);
        c.setCardDetail();
        c.card_value = hilo_rules::shownValue(c.card_value);
        return c;
    };
    card = draw();
    // Two cards in a row never share a rank, so there are no ties to judge.
    if (!isFirst && prev)
        for (int tries = 0; tries < kMaxRedraws && card.card_value == prev->card_value; ++tries) card = draw();
    return card;
}

void HiLoGameScript::DisplayCardOnStockHolder(bool isLow) {
    lastCardIsHigh = isLow;
    GS* gs = GS::Inst.get();
    const int32_t x = gs ? gs->HiLoRewardXChips : 0;
    if (auto* t = AvailableCountText.get()) t->text = std::to_string(hilo_rules::guessesLeft(x, cardCount)) + "X";
    const CARD next = GetRandomizeCard(false, lastCard);
    engine::Node* stock = stockCardRef.get();
    if (!stock) return;
    HiLoCard& view = dealCard(next, *stock);
    judging_ = true;
    auto self = ref<HiLoGameScript>();
    engine::tween::value(view.node(), 0.0f, 1.0f, 0.5, [self](float a) {
        if (auto* u = self.get()) u->CardValueUpdateAlpha(a);
    }).setEase(engine::Ease::OutExpo);
}

void HiLoGameScript::CardValueUpdateAlphaForFirstCard(float alpha) {
    if (auto* c = CurrentCardCell.get())
        if (auto* g = c->canvas.get()) g->alpha = alpha;
}

void HiLoGameScript::CardValueUpdateAlpha(float alpha) {
    CardValueUpdateAlphaForFirstCard(alpha);
    if (alpha >= 1.0f && judging_) judgeGuess();
}

void HiLoGameScript::judgeGuess() {
    judging_ = false;
    HiLoCard* view = CurrentCardCell.get();
    if (!view || !lastCard) return;
    const bool right = hilo_rules::guessIsRight(lastCardIsHigh, lastCard->card_value, view->_card.card_value);
    lastCard = view->_card;
    if (!right) {
        if (auto* r = ResetBtn.get()) r->setActive(true);
        if (auto* t = lossText.get()) t->text = "Sorry you lost ...";
        return;
    }
    if (GS* gs = GS::Inst.get(); gs && cardCount >= gs->HiLoRewardXChips) winPending_ = true;
    engine::Node& n = view->node();
    const engine::Vec3 mid = (stockCardRef->position() + westCardRef->position()) * 0.5f;
    auto self = ref<HiLoGameScript>();
    auto cardRef = view->ref<HiLoCard>();
    engine::tween::rotateLocal(n, {0, 0, 180}, 0.5).setEase(engine::Ease::OutExpo);
    engine::tween::move(n, mid, 0.5).setEase(engine::Ease::OutExpo);
    engine::tween::scale(n, {1.5f, 1.5f, 1}, 0.5).setEase(engine::Ease::OutExpo).setOnComplete([self, cardRef] {
        auto* u = self.get();
        auto* c = cardRef.get();
        if (u && c) u->onRotateCompletedAnim(*c);
    });
}

void HiLoGameScript::onRotateCompletedAnim(HiLoCard& card) {
    engine::Node& n = card.node();
    auto self = ref<HiLoGameScript>();
    engine::tween::rotateLocal(n, {0, 0, 360}, 0.5).setEase(engine::Ease::OutExpo);
    engine::tween::scale(n, {1, 1, 1}, 0.5).setEase(engine::Ease::OutExpo);
    const engine::Vec3 west = westCardRef ? westCardRef->position() : n.position();
    engine::tween::move(n, west, 0.5).setEase(engine::Ease::OutExpo).setOnComplete([self] {
        if (auto* u = self.get()) u->onCompletedAnim(true);
    });
}

void HiLoGameScript::onCompletedAnim(bool /*isNext*/) {
    GS* gs = GS::Inst.get();
    if (gs && winPending_) {
        const int64_t won = hilo_rules::winAmount(betAmount, gs->HiLoRewardXChips);
        payWin();
        AlertUI::Open(lobbyui::popupParent(), "Congratulations",
                      "You won " + std::to_string(won) + " chips in Hi-Lo game", {2});
        resetGame();
    }
    ButtonInteractable(true);
}

void HiLoGameScript::payWin() {
    GS* gs = GS::Inst.get();
    if (!winPending_ || !gs) return;
    winPending_ = false;
    gs->addChips(hilo_rules::winAmount(betAmount, gs->HiLoRewardXChips));
}

void HiLoGameScript::ButtonInteractable(bool on) {
    for (auto& b : btnList)
        if (auto* btn = b.get()) {
            btn->interactable = on;
            if (auto* img = btn->node().getComponent<engine::Image>()) img->color = on ? engine::Color::white() : engine::Color{0.6f, 0.6f, 0.6f, 1};
        }
}

void HiLoGameScript::resetGame() {
    if (auto* t = lossText.get()) t->text = "";
    for (auto& c : CardList)
        if (auto* v = c.get()) v->node().destroy();
    cardCount = 0;
    lastCard.reset();
    judging_ = false;
    ButtonInteractable(false);
    if (auto* r = ResetBtn.get()) r->setActive(false);
    if (auto* b = BetSelection.get()) b->setActive(true);
    if (auto* g = GameInfoObj.get()) g->setActive(false);
    if (auto* t = AvailableCountText.get())
        t->text = std::to_string(GS::Inst ? GS::Inst->HiLoRewardXChips : 0) + "X";
    CardList.clear();
    CurrentCardCell.reset();
}

void HiLoGameScript::onCloseScreen() {
    // A game already won is paid, though its last card had not landed: only a game still open is
    // abandoned with its stake.
    payWin();
    PopupScreen::onCloseScreen();
}

void HiLoGameScript::CloseScreen() { node().destroy(); }
