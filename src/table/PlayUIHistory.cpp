// The hand history's side of the table: the fair deal and its commitment, each move as it
// happens, and the end of the hand once the result screen has paid it.
#include <algorithm>
#include <chrono>

#include <fmt/core.h>

#include "cards/FairDeal.h"
#include "cards/TableRules.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "progression/LevelUpPopup.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"

namespace {

const char* endingName(PlayUI::Ending e) {
    switch (e) {
        case PlayUI::Ending::AutoWin: return "automatic win";
        case PlayUI::Ending::DeckEmpty: return "deck empty";
        case PlayUI::Ending::Knock: return "knock";
        case PlayUI::Ending::Tonk: return "tonk";
        case PlayUI::Ending::None: break;
    }
    return "left";
}

}  // namespace

std::string PlayUI::cardNames(const CellList& cells) {
    std::string out;
    for (const CellRef& r : cells)
        if (r && r->_card) {
            if (!out.empty()) out += ' ';
            out += r->_card->card_name;
        }
    return out;
}

std::optional<PlayUI::Replay>& PlayUI::pendingReplay() {
    static std::optional<Replay> pending;
    return pending;
}

void PlayUI::SetPendingReplay(std::optional<Replay> replay) { pendingReplay() = std::move(replay); }

void PlayUI::DealRecordedHand() {
    GS& g = *GS::Inst.get();
    engine::HandLedger& ledger = engine::app().ledger();
    if (pendingReplay()) {
        replay_ = std::move(pendingReplay());
        pendingReplay().reset();
        DealReplayedHand();
        return;
    }
    engine::HandRecord start;
    start.faces.reserve(g.OriginalCard.size());
    for (const engine::Sprite& face : g.OriginalCard) start.faces.push_back(face.name);
    // Every draw of the hand (the shuffle, the first player, the robots' choices) comes from the
    // generator this seed sets; a seeded development run keeps its own sequence instead.
    const auto seed = ledger.freshSeed();
    if (seed) engine::Random::seed(*seed);
    g.ShuffleCardAssign();
    start.deck.reserve(g.totalCards.size());
    for (const CardRef& c : g.totalCards) start.deck.push_back(c->card_name);
    start.seedHex = seed ? fair::toHex(*seed) : std::string();
    commitment_ = seed ? fair::commitment([&ledger](std::string_view b) { return ledger.sha256(b); }, start.seedHex, start.deck)
                       : std::string();
    start.commitment = commitment_;
    start.startedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
    start.table = fmt::format("{} {} seats", g._gameMode == gameMode::NoKnock ? "no knock" : "classic", g.totalPlayer);
    start.boot = g.boot_amount;
    start.seats.push_back(g.myProfile.UserName.empty() ? "You" : g.myProfile.UserName);
    for (int i = 1; i < g.totalPlayer && static_cast<size_t>(i - 1) < g.roboDetails.size(); ++i) {
        const auto& robo = g.roboDetails[static_cast<size_t>(i - 1)];
        start.seats.push_back(robo._detail ? robo._detail->username : fmt::format("Robot {}", i));
    }
    for (int i = 0; i < g.totalPlayer; ++i) start.strengths.push_back(robotStrengthName(g.strengthOf(i)));
    chipsAtDeal_ = g.myProfile.userChip;
    handId_ = ledger.begin(start);
    ShowDealCommitment();
}

void PlayUI::ShowDealCommitment() {
    if (auto* t = dealTxt.get()) {
        t->text = commitment_.empty() ? std::string() : "fair deal " + fair::shortCommitment(commitment_);
        if (engine::Node* plate = t->node().parent()) plate->setActive(!commitment_.empty());
    }
    if (auto* t = dealFullTxt.get())
        t->text = commitment_.empty() ? "Development deal (fixed seed): no commitment"
                                      : "Deal commitment (SHA-256): " + commitment_;
}

void PlayUI::recordMove(int seatIndex, const char* kind, const std::string& cards) {
    engine::HandMove move{seatIndex, kind, cards};
    if (replayState_ == ReplayState::Running) {
        const auto& moves = replay_->hand.moves;
        if (replayCursor_ < moves.size() && moves[replayCursor_] == move) {
            if (++replayCursor_ == moves.size()) ReplayCaughtUp();
            return;
        }
        ReplayDiverged(replayCursor_ < moves.size()
                           ? fmt::format("move {}: seat {} did \"{} {}\" where the record has seat {} \"{} {}\"", replayCursor_ + 1,
                                         seatIndex, kind, cards, moves[replayCursor_].seat, moves[replayCursor_].kind,
                                         moves[replayCursor_].cards)
                           : fmt::format("seat {} did \"{} {}\" after the last recorded move", seatIndex, kind, cards));
        return;
    }
    if (replay_ && replay_->playback) {
        if (!playbackEnded_ && replayState_ == ReplayState::Done)
            ReplayDiverged(fmt::format("seat {} did \"{} {}\" after the last recorded move", seatIndex, kind, cards));
        return;
    }
    if (replayState_ == ReplayState::Diverged || handId_ == 0) return;
    engine::app().ledger().append(handId_, move);
}

void PlayUI::RecordHandEnd(const std::vector<int>& winnerSeats) {
    if (replay_ && replay_->playback) {
        // Nothing is written: the ending the table reached is checked against the record.
        if (playbackEnded_ || replayState_ == ReplayState::Diverged) return;
        const engine::HandRecord& h = replay_->hand;
        const std::string ending = endingName(ending_);
        if (replayState_ != ReplayState::Done)
            ReplayDiverged(fmt::format("the hand ended ({}) after {} of {} recorded moves", ending, replayCursor_, h.moves.size()));
        else if (ending != h.ending || winnerSeats != h.winners)
            ReplayDiverged(fmt::format("the hand ended \"{}\" where the record has \"{}\"", ending, h.ending));
        playbackEnded_ = true;
        return;
    }
    if (handId_ == 0) return;
    GS& g = *GS::Inst.get();
    engine::HandRecord end;
    const bool settled = replayState_ == ReplayState::Diverged;
    end.ending = settled ? "left" : endingName(ending_);
    if (!settled) end.winners = winnerSeats;
    end.balanceAfter = g.myProfile.userChip;
    // The boot was paid at the deal: the hand's result for the player is the balance's change
    // from before the boot, counted back in here.
    end.payout = end.balanceAfter - chipsAtDeal_ + g.boot_amount;
    engine::app().ledger().finish(handId_, end);
    handId_ = 0;
    // The end is in the history; the balances that go with it are saved at once, so a kill
    // later loses nothing of the hand.
    g.handInPlay = 0;
    if (g.saveLoaded()) g.SaveData();
}

// --- rebuilding a recorded hand ----------------------------------------------------------------

void PlayUI::DealReplayedHand() {
    GS& g = *GS::Inst.get();
    const engine::HandRecord& h = replay_->hand;
    replayState_ = ReplayState::Running;
    replayCursor_ = 0;
    replayStartedAt_ = engine::time().realTime;
    // The faces in the recorded order, then the hand's own generator: the same shuffle, first
    // player and robot choices as when it was played.
    std::vector<engine::Sprite> faces;
    for (const std::string& name : h.faces) {
        auto it = std::find_if(g.OriginalCard.begin(), g.OriginalCard.end(), [&](const engine::Sprite& f) { return f.name == name; });
        if (it != g.OriginalCard.end()) faces.push_back(*it);
    }
    const auto seed = fair::seedFromHex(h.seedHex);
    if (seed && faces.size() == h.faces.size()) {
        g.OriginalCard = std::move(faces);
        engine::Random::seed(*seed);
    }
    g.ShuffleCardAssign();
    std::vector<std::string> deck;
    for (const CardRef& c : g.totalCards) deck.push_back(c->card_name);
    handId_ = replay_->playback ? 0 : h.id;
    commitment_ = h.commitment;
    // The balance before the boot, as the end of the hand counts its result from it.
    chipsAtDeal_ = g.myProfile.userChip + (replay_->startSaved ? g.boot_amount : 0);
    // A rebuilt or replayed hand shows the commitment it was dealt under, as when it was played.
    ShowDealCommitment();
    if (!seed) return ReplayDiverged("the record has no seed to deal from");
    if (deck != h.deck) return ReplayDiverged("the deck dealt from the seed is not the recorded deck");
    audioMutedBeforeReplay_ = engine::app().audio().muted();
    if (!replay_->playback) {
        // Rebuilt out of sight, in silence: the first frame drawn shows the table as it stood.
        engine::app().audio().setMuted(true);
        auto self = ref<PlayUI>();
        engine::app().setCatchUp([self] {
            const PlayUI* t = self.get();
            return t && t->replayState_ == ReplayState::Running;
        });
    }
    if (h.moves.empty()) ReplayCaughtUp();
}

void PlayUI::ReplayCaughtUp() {
    replayState_ = ReplayState::Done;
    if (!replay_->playback) {
        engine::app().audio().setMuted(audioMutedBeforeReplay_);
        return;
    }
    // A hand that was left or never finished ends with its last move; one that ended goes on to
    // its ending, which the result screen checks.
    const engine::HandRecord& h = replay_->hand;
    if (!h.finished || h.ending == "left") playbackEnded_ = true;
}

void PlayUI::ReplayDiverged(std::string problem) {
    if (replayState_ == ReplayState::Diverged) return;
    engine::log::warn("replay of hand {} stopped: {}", replay_ ? replay_->hand.id : 0, problem);
    const bool wasRunning = replayState_ == ReplayState::Running;
    replayState_ = ReplayState::Diverged;
    replayProblem_ = std::move(problem);
    if (!replay_ || replay_->playback) {
        playbackEnded_ = true;
        return;
    }
    if (wasRunning) engine::app().audio().setMuted(audioMutedBeforeReplay_);
    // The hand cannot be rebuilt: it is settled as left (the boot stays paid) on the way back
    // to the lobby.
    GS::ShowToastMsg("The hand could not be rebuilt from its record; it was settled as left.", 3);
    SetTouch(false, true);
    if (GS* g = GS::Inst.get()) g->LoadNextLevel("Dashboard");
}

bool PlayUI::PlayerMayMove() const {
    if (!userTurn || handOver_ || !engine::app().input().enabled() || LevelUpPopup::Inst) return false;
    for (const auto& r : UserCards)
        if (CardCell* c = r.get(); c && engine::app().tweens().isTweening(c->node())) return false;
    return true;
}

void PlayUI::StepReplay() {
    if (replayState_ != ReplayState::Running) return;
    const engine::HandRecord& h = replay_->hand;
    if (engine::time().realTime - replayStartedAt_ > kReplayTimeLimit)
        return ReplayDiverged(fmt::format("the table stopped moving after {} of {} recorded moves", replayCursor_, h.moves.size()));
    if (replayCursor_ >= h.moves.size()) return;
    const engine::HandMove& m = h.moves[replayCursor_];
    // The deal, the robots and the player's tonk are the table's own doing.
    if (m.seat != 0 || m.kind == "deal" || m.kind == "tonk") return;
    if (!PlayerMayMove()) {
        replayNextMoveAt_ = -1;
        return;
    }
    if (replay_->playback) {
        if (replayNextMoveAt_ < 0) {
            replayNextMoveAt_ = engine::time().gameTime + kPlaybackMoveGap;
            // A deadline of its own: a jumping clock lands on it instead of passing it by.
            invoke(kPlaybackMoveGap, [] {}, "ReplayMoveGap");
        }
        if (engine::time().gameTime < replayNextMoveAt_) return;
        replayNextMoveAt_ = -1;
    }
    const size_t before = replayCursor_;
    const bool made = ApplyPlayerMove(m);
    if (replayState_ == ReplayState::Running && (!made || replayCursor_ == before))
        ReplayDiverged(fmt::format("move {}: the player's \"{} {}\" cannot be made at this table", before + 1, m.kind, m.cards));
}

bool PlayUI::ApplyPlayerMove(const engine::HandMove& m) {
    std::vector<std::string> names;
    for (size_t at = 0; at < m.cards.size();) {
        size_t end = m.cards.find(' ', at);
        if (end == std::string::npos) end = m.cards.size();
        if (end > at) names.push_back(m.cards.substr(at, end - at));
        at = end + 1;
    }
    // Only what the table's own controls would allow at this moment.
    if (m.kind == "deck" || m.kind == "open") {
        if (cardTaken) return false;
        if (m.kind == "open" && !situation().openCard) return false;
        TakeCardFromDeck(m.kind == "open" ? 1 : 0);
        return true;
    }
    // A knock while the button is lit, before or after the draw; spreads and hits before or
    // after it too; a discard only after it.
    if (m.kind == "knock") {
        if (!situation().knockUsable) return false;
        OnGamesOptions("knock");
        return true;
    }
    if (m.kind == "discard") {
        CardCell* c = names.size() == 1 && cardTaken ? userCardByName(names[0]) : nullptr;
        if (!c) return false;
        ThrowCard(*c);
        return true;
    }
    if (m.kind == "spread") {
        _tmpGrpList.clear();
        for (const std::string& n : names) {
            CardCell* c = userCardByName(n);
            if (!c || !c->_card) return false;
            _tmpGrpList.push_back(c->_card);
        }
        OnGamesOptions("spread");
        return true;
    }
    if (m.kind == "hit") {
        CardCell* c = names.size() == 2 ? userCardByName(names[0]) : nullptr;
        CardRef first;
        CardList joined;
        for (const CellList& spread : _spreadLists)
            for (const CellRef& r : spread)
                if (r && r->_card && r->_card->card_name == names.back()) {
                    first = r->_card;
                    joined = RobotMove::getList(spread);
                }
        if (!c || !first) return false;
        joined.push_back(c->_card);
        if (!rules::isMeld(std::move(joined))) return false;
        _hitCard = c->ref<CardCell>();
        HitCardANDReset(nullptr, first);
        return true;
    }
    return false;
}
