#include "app/AutoPlay.h"


#include <nlohmann/json.hpp>

#include "cards/RobotMove.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/DashboardUI.h"
#include "platform/desktop/AtomicFile.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/HandResume.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

AutoPlayer::AutoPlayer(AutoPlayConfig config) : config_(std::move(config)), rng_(config_.seed) {}

void AutoPlayer::step() {
    GS* gs = GS::Inst.get();
    if (!gs || reported_) return;
    if (hand_resume::promptOpen()) {
        resuming_ = true;
        hand_resume::answer(true);
        return;
    }
    PlayUI* table = PlayUI::Inst.get();
    if (!config_.resumeReport.empty()) {
        if (table && resuming_ && table->replayState() == PlayUI::ReplayState::Done) return writeReport(true, "");
        if (table && resuming_ && table->replayState() == PlayUI::ReplayState::Diverged)
            return writeReport(false, table->replayProblem());
        if (DashboardUI::Inst && !resuming_) return writeReport(false, "no unfinished hand");
    }
    if (WinUI* result = WinUI::Inst.get()) {
        if (resultSeen_.get() != result) {
            resultSeen_ = result->ref<WinUI>();
            resultAt_ = engine::time().gameTime;
        } else if (engine::time().gameTime - resultAt_ > 1.0 && engine::app().input().enabled()) {
            if (gs->boot_amount >= gs->myProfile.userChip) gs->addChips(gs->boot_amount * 20);
            result->OnWinUIBtnClick("play");
            resultAt_ = 1e300;
        }
        return;
    }
    if (table) {
        if (table->PlayerMayMove()) playTurn();
        return;
    }
    DashboardUI* lobby = DashboardUI::Inst.get();
    if (lobby && lobbySeen_.get() != lobby) {
        lobbySeen_ = lobby->ref<DashboardUI>();
        gs->totalPlayer = config_.players;
        gs->_gameMode = config_.noKnock ? gameMode::NoKnock : gameMode::Classic;
        gs->boot_amount = config_.boot;
        if (!gs->canPayBoot()) gs->addChips(config_.boot * 20);
        gs->LoadPlayScene();
    }
}

bool AutoPlayer::tryMove(const std::string& kind, const std::string& cards) {
    PlayUI& t = *PlayUI::Inst.get();
    if (!t.ApplyPlayerMove({0, kind, cards})) return false;
    ++moves_;
    return true;
}

void AutoPlayer::playTurn() {
    PlayUI& t = *PlayUI::Inst.get();
    const CardList hand = RobotMove::getList(t.UserCards);
    if (!t.cardTaken) {
        tried_.clear();
        HUDPlayer* me = t.seat(0);
        const TableSituation now = t.situation();
        if (now.knockUsable && me && me->playerDeadwood() <= 6 && rng_() % 3 == 0 && tryMove("knock", "")) return;
        if (now.openCard && rng_() % 3 == 0 && tryMove("open", "")) return;
        tryMove("deck", "");
        return;
    }
    RobotMove melds;
    melds.MakeAllPossible(hand, 3);
    for (const CardList& meld : melds._roboList) {
        std::string names;
        for (const CardRef& c : meld) names += (names.empty() ? "" : " ") + c->card_name;
        if (meld.size() < 3 || !tried_.insert("spread " + names).second) continue;
        if (tryMove("spread", names)) return;
    }
    for (const CardRef& card : hand)
        for (const auto& spread : t._spreadLists) {
            const CardList cards = RobotMove::getList(spread);
            if (cards.empty() || RobotMove::CheckHitCardsGroupType(cards, card) == GroupType::None) continue;
            const std::string move = card->card_name + " " + cards.front()->card_name;
            if (tried_.insert("hit " + move).second && tryMove("hit", move)) return;
        }
    CardRef highest;
    for (const CardRef& c : hand)
        if (!highest || c->card_value > highest->card_value) highest = c;
    if (highest) tryMove("discard", highest->card_name);
}

void AutoPlayer::writeReport(bool resumed, const std::string& problem) {
    reported_ = true;
    nlohmann::ordered_json j;
    j["resumed"] = resumed;
    if (!problem.empty()) j["problem"] = problem;
    GS& gs = *GS::Inst.get();
    j["balance"] = gs.myProfile.userChip;
    if (PlayUI* t = PlayUI::Inst.get(); t && resumed) {
        j["hand"] = t->handRecordId();
        j["moves"] = t->replayedMoves();
        nlohmann::ordered_json seats = nlohmann::ordered_json::object();
        for (int s : t->seatsInPlay()) {
            CardList cards = s == 0 ? RobotMove::getList(t->UserCards)
                                    : gs.roboDetails[static_cast<size_t>(t->playerOfSeat(s) - 1)].player_cards;
            auto names = nlohmann::ordered_json::array();
            for (const CardRef& c : cards) names.push_back(c->card_name);
            seats[std::to_string(s)] = names;
        }
        j["seats"] = seats;
        j["deck"] = gs.totalCards.size();
        j["open"] = t->OpenCard && t->OpenCard->_card ? t->OpenCard->_card->card_name : "";
    }
    const std::string text = j.dump() + "\n";
    std::string error;
    if (platform::writeFileAtomically(config_.resumeReport,
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error)) {
        engine::log::info("resume report written to {}", config_.resumeReport);
    } else {
        reportFailed_ = true;
        engine::log::error("cannot write the resume report {}: {}", config_.resumeReport, error);
    }
    engine::app().quit();
}
