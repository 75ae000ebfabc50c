/*
 * Takes a hand from table setup to the start of each turn and keeps the on-screen views in step
 * with it. Control passes along a chain of coroutines and timed calls: StartRound prepares the
 * seats, the boot is collected, cards go out one per call, the hand is revealed, and StartGame
 * checks for an automatic win before NextPlayerTurn starts the rotation. Turn order and robot data
 * use player indexes while panels use seats, so seatOf must translate between them. Game state
 * advances whether or not anybody watches; skipped view work is noted and made up by
 * RefreshStatus.
 */
#include "table/PlayUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cards/TableRules.h"
#include "cards/CardFaces.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "widgets/AlertUI.h"
#include "cards/ChipMath.h"
#include "progression/LevelManager.h"
#include "progression/LevelUpPopup.h"
#include "progression/QuestManager.h"
#include "services/LeaderboardManager.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/CoinCollectCell.h"
#include "table/HUDPlayer.h"
#include "table/HitIndicate.h"
#include "table/RECTTransform.h"
#include "table/TonkHammer.h"
#include "table/TurnLabel.h"
#include "table/WinUI.h"
#include "table/TableLayout.h"
#include "table/TableViewHelpers.h"

engine::Ref<PlayUI> PlayUI::Inst;

namespace {

using TableLayout::kHandCard;
using TableLayout::kRobotCard;
using TableLayout::kPileCard;
using table_view::worldOf;
using table_view::setText;
using table_view::setActive;

// Dereferences GS::Inst without a check, so it needs a living GS. start() calls GS::ensure()
// first; the const helpers further down read GS::Inst themselves and cope with null.
GS& gs() { return *GS::Inst.get(); }

}  // namespace

PlayUI::PlayUI() : _roboMove(std::make_unique<RobotMove>()) {}
PlayUI::~PlayUI() = default;

// --- opening -------------------------------------------------------------------------------------

void PlayUI::awake() {
    Inst = ref<PlayUI>();
    progression_host::attachScreen(progression_host::ScreenSlot::Table, ref<engine::Component>(), this);
}

void PlayUI::start() {
    Inst = ref<PlayUI>();
    _roboMove = std::make_unique<RobotMove>();
    UserCards.clear();
    _spreadLists.clear();
    GS& g = GS::ensure();
    // A table opened without the lobby (or with a roster short of robots) still seats everyone.
    g.totalPlayer = std::clamp(g.totalPlayer, 2, 3);
    while (static_cast<int>(g.roboDetails.size()) < g.totalPlayer - 1) g.roboDetails.push_back(g.getRobo(false));
    // At a two-player table the robot sits in seat 2, so seat 1 stays empty and its panel
    // background is made transparent.
    if (g.totalPlayer == 2)
        if (HUDPlayer* s1 = seat(1))
            if (auto* bg = s1->_playerBG.get()) bg->alpha = 0;
    setActive(hintBtn, hintsOffered());
    StartRound();
    // Without knocking, the knock button goes and the sort button moves to the position marked by
    // _sorttnRef.
    if (g._gameMode == gameMode::NoKnock) {
        if (auto* k = _knockBtn.get()) k->node().setActive(false);
        if (auto* s = _sortBtn.get())
            if (auto* at = _sorttnRef.get()) s->setLocalPosition(at->localPosition());
        setText(_gameModeTxt, "No Knock");
    }
    GenerateiTweePaths();
}

// The replay step comes first and does not depend on the views, so a rebuilt hand moves on even
// while nobody is watching.
void PlayUI::update() {
    StepReplay();
    if (viewsShown()) RefreshStatus();
}

TableSituation PlayUI::situation() const {
    TableSituation s;
    fillSituation(s);
    return s;
}

// The phase tests run in order and the first match wins. A hand that ends while userTurn is still
// set therefore reads as Ended, not as PlayerTurn.
void PlayUI::fillFacts(TableFacts& s) const {
    using P = TableFacts::Phase;
    const GS* g = GS::Inst.get();
    HUDPlayer* me = seat(0);
    if (handOver_) s.phase = P::Ended;
    else if (isDistributing) s.phase = P::Dealing;
    else if (userTurn) s.phase = P::PlayerTurn;
    else if (robotSeatPlaying_ >= 0) s.phase = P::RobotTurn;
    else s.phase = P::Waiting;
    s.cardTaken = cardTaken;
    const CardCell* open = OpenCard.get();
    // The open card counts only while its view sits in the discard pile's container; OpenCard may
    // still refer to a card that has been moved elsewhere.
    s.openCard = open && open->node().parent() == TempCardParent.get();
    s.selected = static_cast<int>(_tmpGrpList.size());
    s.hitMarkers = static_cast<int>(std::count_if(_tmpHitList.begin(), _tmpHitList.end(), [](const auto& m) { return bool(m); }));
    // With no GS the table is taken to allow knocking; otherwise only the Classic mode does.
    s.knockTable = !g || g->_gameMode == gameMode::Classic;
    s.knockUsable = s.knockTable && _knockBtn && _knockBtn->interactable;
    s.knockCounter = me ? me->knockCounter : 0;
}

// The pointer leads into the seat's Text component, so use it at once and do not keep it across
// frames.
const std::string* PlayUI::playingRobotName() const {
    HUDPlayer* r = robotSeatPlaying_ >= 0 ? seat(robotSeatPlaying_) : nullptr;
    const engine::Text* name = r ? r->playerData.Name.get() : nullptr;
    return name ? &name->text : nullptr;
}

void PlayUI::fillSituation(TableSituation& s) const {
    fillFacts(s);
    fillWords(s, playingRobotName());
}

// Reads s.phase, so the facts must be in place before this runs. Outside a robot's turn robotDoing
// ends up empty.
void PlayUI::fillWords(TableSituation& s, const std::string* robotName) const {
    // The strings are assigned in place: a snapshot refilled again and again keeps its storage.
    s.robotName.clear();
    if (robotName) s.robotName = *robotName;
    s.robotDoing.clear();
    if (s.phase == TableFacts::Phase::RobotTurn) {
        // The sentence is built once per move log revision; further calls with the same revision
        // copy the kept text.
        if (robotDoingRevision_ != moveLog.revision()) {
            moveLog.latestInto(robotDoing_);
            robotDoingRevision_ = moveLog.revision();
        }
        s.robotDoing = robotDoing_;
    }
}

// More than a query: a call while nobody is watching sets viewsBehind_, which makes the next
// watched RefreshStatus run catchUpViews. Callers can therefore simply skip their drawing when it
// returns false.
bool PlayUI::viewsShown() {
    if (engine::watched()) return true;
    viewsBehind_ = true;
    return false;
}

void PlayUI::catchUpViews() {
    viewsBehind_ = false;
    // The status line and the open log are worked out afresh; each robot's caption is told anew
    // from its newest turn.
    statusShown_ = false;
    // The log's revision counts up from 0, so this value matches none in practice and the open
    // panel is filled again. captionRevision_ gets the current revision instead, because the
    // captions are written right here.
    shownLogRevision_ = ~0ull;
    captionRevision_ = moveLog.revision();
    for (int s : seatsInPlay()) {
        if (s == 0) continue;
        const RobotTurnRecord* turn = moveLog.latestTurnOf(s);
        if (engine::Text* c = lastMoveTxt[static_cast<size_t>(s)].get()) c->text = turn ? describeSteps(*turn) : std::string();
    }
    const GS& g = gs();
    for (int i = 0; i < g.totalPlayer; ++i) showChips(i);
    showDeckCount();
    showDeadwood();
    // TurnIndication switches the indicators even when unwatched but skips the animation triggers,
    // so the indicator's active state tells which trigger each seat missed.
    for (int i = 0; i < 3; ++i)
        if (HUDPlayer* s = seat(i))
            if (auto* a = s->turnAnim.get()) a->setTrigger(s->turnIndicator && s->turnIndicator->activeSelf() ? "play" : "stop");
}

void PlayUI::showDeckCount() {
    if (viewsShown()) setText(totaldeckTxt, std::to_string(gs().totalCards.size()));
}

// Takes a player index, not a seat. Robot i keeps its balance in roboDetails[i - 1], and one
// without details shows 0.
void PlayUI::showChips(int playerIndex) {
    if (!viewsShown()) return;
    HUDPlayer* s = seat(seatOf(playerIndex));
    if (!s) return;
    GS& g = gs();
    if (playerIndex == 0) {
        setText(s->playerData.Chips, GS::FormatNumber(g.myProfile.userChip));
    } else {
        const auto& d = g.roboDetails[static_cast<size_t>(playerIndex - 1)]._detail;
        setText(s->playerData.Chips, GS::FormatNumber(d ? d->chip : 0));
    }
}

void PlayUI::RefreshStatus() {
    if (!viewsShown()) return;
    // Must come before the comparison below: catching up clears statusShown_, which forces the
    // status line to be written again.
    if (viewsBehind_) catchUpViews();
    if (engine::Text* t = statusTxt.get()) {
        // The line is worked out again only when something it reads has changed: the facts, the
        // playing robot's name or, in a robot's turn, the move log (which words the robot's steps).
        TableFacts now;
        fillFacts(now);
        const std::string* name = playingRobotName();
        const uint64_t doing = now.phase == TableFacts::Phase::RobotTurn ? moveLog.revision() : kNoRevision;
        const bool same = statusShown_ && now == static_cast<const TableFacts&>(shownSituation_) &&
                          doing == shownDoingRevision_ &&
                          (name ? *name == shownSituation_.robotName : shownSituation_.robotName.empty());
        if (!same) {
            // Assigning through the base type replaces only the facts. The strings stay in
            // shownSituation_, and fillWords then overwrites them in their existing storage.
            static_cast<TableFacts&>(shownSituation_) = now;
            fillWords(shownSituation_, name);
            shownDoingRevision_ = doing;
            statusShown_ = true;
            writeStatusLine(shownSituation_, t->text);
        }
    }
    // The playing robot's caption follows its turn and stays until its next one.
    if (captionRevision_ != moveLog.revision() && robotSeatPlaying_ >= 0) {
        captionRevision_ = moveLog.revision();
        if (engine::Text* c = lastMoveTxt[static_cast<size_t>(robotSeatPlaying_)].get(); c && moveLog.latestTurn())
            moveLog.latestCaptionInto(c->text);
    }
    engine::Node* panel = moveLogPanel.get();
    // A closed panel is not refreshed and shownLogRevision_ stays behind; ToggleMoveLog resets it
    // so that opening fills the rows at once.
    if (!panel || !panel->activeSelf() || shownLogRevision_ == moveLog.revision()) return;
    shownLogRevision_ = moveLog.revision();
    std::vector<std::string> lines = moveLog.lines();
    if (lines.empty()) lines.push_back("No robot has moved yet");
    // Rows beyond the last sentence are emptied, so no older text stays in them.
    for (size_t i = 0; i < moveLogRows.size(); ++i)
        if (engine::Text* row = moveLogRows[i].get()) row->text = i < lines.size() ? lines[i] : std::string();
}

void PlayUI::ToggleMoveLog() {
    gs().PlaySFX(0);
    engine::Node* panel = moveLogPanel.get();
    if (!panel) return;
    panel->setActive(!panel->activeSelf());
    shownLogRevision_ = ~0ull;
    RefreshStatus();
}

void PlayUI::onDestroy() {
    // Left before the end: the boot stays paid and the hand is recorded as left. A quit leaves
    // the hand unfinished in the history, as it was.
    if (auto* e = engine::Engine::tryGet(); e && !e->quitRequested() && GS::Inst) RecordHandEnd({});
    progression_host::detachScreen(progression_host::ScreenSlot::Table, this);
    // Leaving the table mid-lock must not leave the next scene without touch.
    if (auto* e = engine::Engine::tryGet()) e->input().setEnabled(true);
    // Inst is cleared only when it is empty or still refers to this table, so a newer table that
    // has already registered itself keeps its place.
    if (Inst.get() == this || !Inst) Inst.reset();
}

void PlayUI::StartRound() {
    GS& g = gs();
    UserCards.clear();
    isAutoWin = false;
    isDistributing = true;
    // The deck is prepared before the countdown, so the deal's commitment is on show before any
    // card goes out.
    DealRecordedHand();
    for (int i = 0; i < g.totalPlayer; ++i) {
        HUDPlayer* s = seat(seatOf(i));
        if (i == 0) {
            if (!s) continue;
            s->isCurrentUser = true;
            if (auto* pic = s->playerData.ProfilePic.get()) pic->sprite = g.profilePic;
            showChips(i);
        } else {
            TablePlayerInfo& robo = g.roboDetails[static_cast<size_t>(i - 1)];
            // Robot hands live in GS and outlast the table, so the previous hand's cards are
            // dropped even when the seat has no panel.
            robo.player_cards.clear();
            if (!s) continue;
            setText(s->playerData.Name, robo._detail ? robo._detail->username : std::string());
            if (auto* pic = s->playerData.ProfilePic.get()) pic->sprite = robo.playerProPic;
            showChips(i);
        }
    }
    SetCountDownAndStartGame();
}

void PlayUI::SetCountDownAndStartGame() {
    if (auto* c = countdownObj.get()) {
        c->setActive(true);
        // CollectBootAmount hides the disc by scaling it to zero, not by switching it off, so the
        // full scale is set again here.
        c->setLocalScale({1, 1, 1});
    }
    startCoroutine(CollectBootAmount());
}

engine::Task PlayUI::CollectBootAmount() {
    GS& g = gs();
    if (auto* lm = LevelManager::Inst.get()) lm->displayLevelUpScreen();
    g.PlaySFX(2);
    if (engine::Node* parent = TempCoinParent.get()) {
        for (int i = 0; i < g.totalPlayer; ++i) {
            HUDPlayer* s = seat(seatOf(i));
            if (!s || !g.coincollectPrefeb) continue;
            CoinCollectCell& chip = g.coincollectPrefeb(*parent);
            chip.node().setLocalScale({1, 1, 1});
            chip.node().setPosition(worldOf(s->coinRef));
            setText(chip.ChipTxt, GS::FormatNumber(g.boot_amount));
            // The 1.5 passed to the chip's flight equals the two waits below, 0.5 + 1.0, after
            // which the pot figure is shown. Change them together.
            chip.MoveTransformTarget(1.5f, worldOf(potAmount));
        }
    }
    DeductPlayingPlayersChip();
    // The disc counts the 1.5 s down in whole seconds, rounded up: 2, then 1.
    setText(countdownTxt, "2");
    co_await engine::wait(0.5);
    setText(countdownTxt, "1");
    co_await engine::wait(1.0);
    if (auto* c = countdownObj.get()) c->setLocalScale({0, 0, 0});
    // GS is fetched again because the coroutine was suspended in between. The pot product is
    // worked out in 128 bits so that a large boot cannot overflow before clamp128 sees it; a boot
    // of 500 with three players shows 1500.
    GS& g2 = gs();
    setText(potAmountTxt, GS::FormatNumber(chip_math::clamp128(static_cast<__int128>(g2.boot_amount) * g2.totalPlayer)));
    // This draw decides both who is dealt the first card and who plays first:
    // StartCardDistribution copies it to _first and leaves turnNumber alone.
    g2.turnNumber = engine::Random::range(0, g2.totalPlayer);
    startCoroutine(StartCardDistribution());
}

void PlayUI::DeductPlayingPlayersChip() {
    GS& g = gs();
    // The boot of a rebuilt hand is taken only when the saved balances do not hold it yet.
    const bool take = !(replay_ && replay_->startSaved);
    for (int i = 0; i < g.totalPlayer; ++i) {
        if (i == 0) {
            if (take) g.addChips(-g.boot_amount);
            showChips(i);
        } else {
            auto& d = g.roboDetails[static_cast<size_t>(i - 1)]._detail;
            if (!d) continue;
            if (take) d->chip = chip_math::add(d->chip, -g.boot_amount);
            showChips(i);
        }
    }
    // The stake counts for quests and levels with the boot, so that the save below holds both: a
    // rebuilt hand whose start the saved state holds has counted it already.
    if (take) {
        if (auto* q = QuestManager::Inst.get()) {
            q->UpdateQuest(QuestType::PlayGame, 1, g._gameMode);
            q->UpdateQuest(QuestType::PlayGameChips, g.boot_amount, gameMode::Classic);
        }
        if (auto* lm = LevelManager::Inst.get()) lm->UpdateLevelChips(g.boot_amount);
    }
    // An unrecorded hand has id 0 and stops here: it is not marked as in play and this step does
    // not save it.
    if (handId_ == 0) return;
    // The balances now hold this hand's boot: saved with its id at once, so that a start after a
    // kill knows the boot is paid.
    g.handInPlay = handId_;
    if (g.saveLoaded()) g.SaveData();
}

// --- the deal --------------------------------------------------------------------------------------

engine::Task PlayUI::StartCardDistribution() {
    if (auto* c = countdownObj.get()) {
        engine::Vec3 s = c->localScale();
        engine::tween::scale(*c, {s.x, 0, s.z}, 0.2);
    }
    co_await engine::wait(0.2);
    totalcard_dist = 0;
    _first = gs().turnNumber;
    CardDistributionToPlayer();
    showDeckCount();
}

void PlayUI::CardDistributionToPlayer() {
    // Deals one card per call and calls itself again 0.1 s later until five per player are
    // counted: 15 calls for three players, 10 for two. The final call deals nothing; it sorts the
    // robots' hands and starts the reveal. An empty deck or a missing card prefab ends the deal
    // early in the same way.
    GS& g = gs();
    if (totalcard_dist < 5 * g.totalPlayer && !g.totalCards.empty() && g.cardPrefeb) {
        HUDPlayer* s = seat(seatOf(_first));
        engine::Node* container = s ? s->tmpCardParent.get() : nullptr;
        if (container) {
            CardCell& cell = g.cardPrefeb(*container);
            // Sounds on counts 0, 2, 4 and so on, which is every second card, and only when
            // somebody is watching.
            if (totalcard_dist % 2 == 0 && g.isSoundOn && engine::watched()) engine::app().audio().play(cell.distributeClip, 1);
            // The top of the deck is the end of the list, so the list's order fixes the deal.
            cell._card = g.totalCards.back();
            g.totalCards.pop_back();
            recordMove(seatOf(_first), "deal", cell._card->card_name);
            engine::Node& n = cell.node();
            n.setPosition(worldOf(deckCardRef[0]));
            // _first is a player index here. The player's hand is kept as card views in UserCards,
            // a robot's as plain cards in its GS record.
            if (_first == 0) {
                cell.setEnabled(true);
                cell.SetSize(kHandCard.x, kHandCard.y);
                n.setLocalScale({0.5f, 0.5f, 0.5f});
                engine::tween::scale(n, {1, 1, 1}, 0.5);
                engine::tween::moveLocal(n, s->getSiblingTargetPosition(n), 0.5);
                UserCards.push_back(cell.ref<CardCell>());
            } else {
                cell.SetSize(kRobotCard.x, kRobotCard.y);
                g.roboDetails[static_cast<size_t>(_first - 1)].player_cards.push_back(cell._card);
                engine::tween::moveLocal(n, s->getSiblingTargetPosition(n), 0.5);
                engine::tween::scale(n, {0.5f, 0.5f, 0.5f}, 0.5);
            }
            engine::tween::rotateLocal(n, {0, 0, -360}, 0.5);
        }
        // Counted even when the seat had no container and no card left the deck; otherwise the
        // deal would never reach its end.
        ++totalcard_dist;
        _first = (_first + 1) % g.totalPlayer;
        invoke(0.1, [this] { CardDistributionToPlayer(); }, "CardDistributionToPlayer", engine::Clock::Real);
    } else {
        for (auto& r : g.roboDetails) GS::SortByValueColor(r.player_cards);
        startCoroutine(OpenUserCard());
    }
    showDeckCount();
}

engine::Task PlayUI::OpenUserCard() {
    // Starts the 2 s timer for StartGame before the reveal begins. The reveal needs 0.4 s, a
    // physics step per card and another 0.5 s, so lengthening it much would let play start before
    // the hand is sorted.
    OpenCardTurn();
    co_await engine::wait(0.4);
    // A copy, because the loop suspends between cards and UserCards could change meanwhile.
    CellList cards = UserCards;
    for (size_t i = 0; i < cards.size(); ++i) {
        co_await engine::nextPhysicsStep();
        CardCell* c = cards[i].get();
        if (!c) continue;
        CellRef r = cards[i];
        auto self = ref<PlayUI>();
        // The card turns edge-on first and ShowOpenUserCard swaps the face at 90 degrees, where
        // the change cannot be seen. Both the table and the card are looked up again because
        // either may be gone by then.
        engine::tween::rotateLocal(c->node(), {0, 90, 0}, 0.15).setOnComplete([self, r] {
            if (auto* t = self.get()) t->ShowOpenUserCard(r);
        });
    }
    co_await engine::wait(0.5);
    // The figure appears with the faces, never over cards still face down.
    handRevealed_ = true;
    setActive(_gameOption, true);
    SortCardsList();
}

void PlayUI::OpenCardTurn() {
    showDeckCount();
    // The deadwood figure waits for the faces: the sort at the end of the reveal shows it.
    invoke(2.0, [this] { StartGame(); }, "StartGame", engine::Clock::Real);
}

void PlayUI::ShowOpenUserCard(CellRef obj) {
    CardCell* c = obj.get();
    if (!c) return;
    c->ShowFace();
    engine::tween::rotateLocal(c->node(), {0, 0, 0}, 0.2);
}

rules::TurnState PlayUI::turnState() const {
    // Filled by position, so the order must match the fields of rules::TurnState. The last value
    // asks only whether an open card exists, not whether it lies in the pile as fillFacts does.
    return {isDistributing, userTurn, cardTaken, handOver_, OpenCard.get() != nullptr};
}

void PlayUI::StartGame() {
    // Cleared before the check so that the table no longer counts as dealing. The scan stops at
    // the first hand that qualifies; AutoWin is not told which seat it was.
    isDistributing = false;
    for (int s : seatsInPlay()) {
        HUDPlayer* p = seat(s);
        if (!p) continue;
        const int32_t d = p->playerDeadwood();
        if (rules::isAutomaticWin(d)) {
            isAutoWin = true;
            startCoroutine(AutoWin());
            return;
        }
    }
    NextPlayerTurn();
}

// --- turns -------------------------------------------------------------------------------------------

void PlayUI::NextPlayerTurn() {
    // A turn passed on by a step that finishes late must not restart play once an ending has
    // begun.
    if (handOver_) return;
    GS& g = gs();
    // An empty deck ends the hand before the turn is counted or anyone is marked as playing. Touch
    // is locked for good so that nothing can be tapped during the ending.
    if (g.totalCards.empty()) {
        SetTouch(false, true);
        startCoroutine(DeckEmptyWin());
        return;
    }
    if (CardCell* open = OpenCard.get()) {
        engine::Node* pile = open->node().parent();
        if (pile && pile == TempCardParent.get()) {
            // Keeps the pile's views few: with three or more live ones the first child, the
            // oldest, is destroyed, so three become two. Children already destroyed but still
            // listed are left out of the count.
            size_t live = 0;
            engine::Node* oldest = nullptr;
            for (const auto& ch : pile->children()) {
                if (ch->isDestroyed()) continue;
                if (!oldest) oldest = ch.get();
                ++live;
            }
            if (live >= 3 && oldest) {
                oldest->destroy();
                ++discardsDestroyed_;
            }
        }
    }
    ++turnsPlayed_;
    robotSeatPlaying_ = -1;
    // turnNumber is a player index, so it goes through seatOf before any panel is used: robot 1 at
    // a two-player table plays from seat 2.
    if (g.turnNumber != 0) {
        setActive(handIndicator[0], false);
        setActive(handIndicator[1], false);
        const int s = seatOf(g.turnNumber);
        robotSeatPlaying_ = s;
        // The record is opened before RobotTakeCard starts, so that the robot's steps are written
        // under its own name and seat.
        if (HUDPlayer* r = seat(s)) moveLog.beginTurn(r->playerData.Name ? r->playerData.Name->text : std::string(), s);
        TurnIndication(s);
        startCoroutine(RobotTakeCard(s));
        return;
    }
    HUDPlayer* me = seat(0);
    // The player can knock only while their knockCounter is 0.
    setKnockButton(me && me->knockCounter == 0);
    TurnIndication(0);
    g.PlaySFX(3);
    if (g.isVibrateOn && replayState_ != ReplayState::Running) engine::app().platform().vibrate();
    userTurn = true;
    cardTaken = false;
    setActive(handIndicator[0], true);
    if (CardCell* open = OpenCard.get()) {
        if (auto* b = open->cardBtn.get()) b->setEnabled(true);
        setActive(handIndicator[1], true);
    }
    if (auto* d = deckInitCard.get()) d->interactable = true;
    // Moved on at the start of the player's turn, so during it turnNumber already names the next
    // player: 0 becomes 1. Use userTurn to tell whether the player is playing. The robot branch
    // above returns with turnNumber unchanged.
    g.turnNumber = (g.turnNumber + 1) % g.totalPlayer;
    // Comes after userTurn and cardTaken are set; with their old values it would hide the hand
    // indicators just switched on.
    UserShowOptions();
}

void PlayUI::setKnockButton(bool usable) {
    if (auto* k = _knockBtn.get()) k->interactable = usable;
    if (auto* img = _knockImg.get()) img->color = _knockClrs[usable ? 0 : 1];
}

// The index is a seat, and every other seat's indicator is switched off.
void PlayUI::TurnIndication(int index) {
    for (int i = 0; i < 3; ++i) {
        HUDPlayer* s = seat(i);
        if (!s) continue;
        const bool on = i == index;
        setActive(s->turnIndicator, on);
        if (auto* a = s->turnAnim.get(); a && viewsShown()) a->setTrigger(on ? "play" : "stop");
    }
}

void PlayUI::UserShowOptions() {
    // A hint on show belongs to the position before this change, so it goes first. The hand
    // indicators are only ever hidden here; NextPlayerTurn shows them.
    ClearHint();
    SetDeadWood();
    if (!userTurn || cardTaken) {
        setActive(handIndicator[0], false);
        setActive(handIndicator[1], false);
    }
}

void PlayUI::SetDeadWood() {
    if (!handRevealed_) return;
    if (auto* t = userDeadwood.get()) {
        // Pops in once; later refreshes only change the figure.
        if (engine::Node* p = t->node().parent(); p && p->localScale().x != 1.0f) engine::tween::scale(*p, {1, 1, 1}, 0.4);
        showDeadwood();
    }
}

void PlayUI::showDeadwood() {
    if (!handRevealed_ || !viewsShown()) return;
    if (auto* t = userDeadwood.get()) {
        HUDPlayer* me = seat(0);
        t->text = std::to_string(me ? me->playerDeadwood() : 0);
    }
}

engine::Task PlayUI::TouchDeckDisable(float time) {
    // If an ending locks touch for good during the wait, the later SetTouch(true) has no effect.
    SetTouch(false);
    co_await engine::wait(time);
    SetTouch(true);
}

// A lock made with forGood outlives ordinary calls: after SetTouch(false, true), SetTouch(true)
// returns early and only SetTouch(true, true) opens the table again. A plain SetTouch(false)
// leaves such a lock in place.
void PlayUI::SetTouch(bool on, bool forGood) {
    if (on) {
        if (touchLockedForGood_ && !forGood) return;
        touchLockedForGood_ = false;
    } else if (forGood) {
        touchLockedForGood_ = true;
    }
    engine::app().input().setEnabled(on);
    setActive(EventSystemObj, on);
}

void PlayUI::OnPlayingOptionClick(const std::string& str) {
    GS& g = gs();
    g.PlaySFX(0);
    if (str == "back") {
        if (!g.alertPrefeb) return;
        AlertUI& a = g.alertPrefeb(node());
        a.Init("Exit Table", "If you leave, you will lose your chips. Are you sure ?");
        a.ShowSlot(0);
        a.ShowSlot(1);
    } else if (str == "help") {
        if (g.helpPrefeb) g.helpPrefeb(node());
    } else if (str == "leaderboard") {
        AlertUI::OpenLeaderboard(node());
    }
}

void PlayUI::SingleCardAction(const std::string& cardName) {
    // Answers may change the list (a view going away), so walk a copy.
    auto subscribers = singleCardSubscribers_;
    for (auto& r : subscribers)
        if (CardCell* c = r.get()) c->OnSingleCardUp(cardName);
}

void PlayUI::SubscribeSingleCardUp(CardCell& cell) {
    // A card already listed is not added again, so it answers each SingleCardAction once.
    for (auto& r : singleCardSubscribers_)
        if (r.get() == &cell) return;
    singleCardSubscribers_.push_back(cell.ref<CardCell>());
}

void PlayUI::UnsubscribeSingleCardUp(CardCell& cell) {
    // Empty references are dropped along with the given card, so the list does not fill up with
    // cards that are gone.
    std::erase_if(singleCardSubscribers_, [&](const CellRef& r) { return !r || r.get() == &cell; });
}

// --- helpers -------------------------------------------------------------------------------------------

int PlayUI::seatOf(int playerIndex) const {
    // At a two-player table player 1 maps to seat 2; with three players index and seat are equal.
    // Zero and negative values give the player's own seat 0.
    if (playerIndex <= 0) return 0;
    GS* g = GS::Inst.get();
    return (g && g->totalPlayer == 2) ? 2 : playerIndex;
}

int PlayUI::playerOfSeat(int s) const {
    // The reverse of seatOf: seat 2 of a two-player table gives player 1.
    if (s <= 0) return 0;
    GS* g = GS::Inst.get();
    return (g && g->totalPlayer == 2) ? 1 : s;
}

HUDPlayer* PlayUI::seat(int s) const {
    // Null for a seat out of range as well as for one without a panel, so check the result before
    // use.
    if (s < 0 || s >= static_cast<int>(_Players.size())) return nullptr;
    return _Players[static_cast<size_t>(s)].get();
}

std::vector<int> PlayUI::seatsInPlay() const {
    // Without a GS all three seats are assumed to be in play.
    GS* g = GS::Inst.get();
    if (g && g->totalPlayer == 2) return {0, 2};
    return {0, 1, 2};
}

CardCell* PlayUI::userCardByName(const std::string& name) const {
    for (const auto& r : UserCards)
        if (CardCell* c = r.get(); c && c->_card && c->_card->card_name == name) return c;
    return nullptr;
}

const std::vector<CardList>& PlayUI::spreadCards() {
    // The outer list is resized, not rebuilt, so the inner lists that remain can be refilled in
    // place.
    spreadCards_.resize(_spreadLists.size());
    for (size_t i = 0; i < _spreadLists.size(); ++i) RobotMove::fillList(_spreadLists[i], spreadCards_[i]);
    return spreadCards_;
}

void PlayUI::RemoveCardFromMainList(CardList& _list, const std::string& cardName) {
    // Cards are matched by name and empty entries are passed over. Only the first match is
    // removed, and a name not found leaves the list as it was.
    auto it = std::find_if(_list.begin(), _list.end(), [&](const CardRef& c) { return c && c->card_name == cardName; });
    if (it != _list.end()) _list.erase(it);
}
