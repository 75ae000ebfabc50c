#include "table/HandResume.h"

#include <algorithm>

#include <fmt/format.h>

#include "cards/ChipMath.h"
#include "cards/FairDeal.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "progression/LevelManager.h"
#include "progression/QuestManager.h"
#include "state/GS.h"
#include "table/PlayUI.h"
#include "widgets/AlertUI.h"

namespace hand_resume {

namespace {

engine::Ref<AlertUI>& prompt() {
    static engine::Ref<AlertUI> open;
    return open;
}

RobotDetail* robotNamed(GS& gs, const std::string& name) {
    for (const auto& r : gs.ROBODetails.RoboPlayerDetails)
        if (r && r->username == name) return r.get();
    return nullptr;
}

// What the table's opening counts (LoadPlayScene) when the saved state does not hold the hand.
void countPlayed(GS& gs, bool noKnock) {
    if (noKnock) ++gs.myProfile.totalNoKnockPlay;
    else ++gs.myProfile.totalKnockPlay;
}

}  // namespace

std::optional<TableKind> tableKindOf(const std::string& table) {
    TableKind k;
    std::string rest;
    if (table.rfind("classic ", 0) == 0) rest = table.substr(8);
    else if (table.rfind("no knock ", 0) == 0) {
        k.noKnock = true;
        rest = table.substr(9);
    } else {
        return std::nullopt;
    }
    if (rest == "2 seats") k.players = 2;
    else if (rest == "3 seats") k.players = 3;
    else return std::nullopt;
    return k;
}

std::optional<engine::HandRecord> unfinishedHand(const engine::HandLedger& ledger) {
    auto newest = ledger.last(1);
    if (newest.empty() || newest.back().finished) return std::nullopt;
    return newest.back();
}

std::string refusal(const engine::HandRecord& hand) {
    if (hand.seedHex.empty()) return "The hand was dealt in a development run with a fixed --seed, so it cannot be rebuilt.";
    const auto seed = fair::seedFromHex(hand.seedHex);
    if (!seed) return "The hand's record has no readable seed, so it cannot be rebuilt.";
    if (!tableKindOf(hand.table) || hand.boot <= 0) return "The hand's record does not say which table it was played at.";
    if (GS* gs = GS::Inst.get()) {
        std::vector<std::string> known;
        for (const auto& f : gs->OriginalCard) known.push_back(f.name);
        std::vector<std::string> faces = hand.faces;
        std::sort(known.begin(), known.end());
        std::sort(faces.begin(), faces.end());
        if (faces != known) return "The hand was dealt from cards this game does not have.";
    }
    if (fair::deckFromSeed(*seed, hand.faces) != hand.deck) return "The hand's seed does not deal its recorded deck.";
    return {};
}

bool startSaved(const GS& gs, const engine::HandRecord& hand) { return hand.id != 0 && gs.handInPlay == hand.id; }

void useRecordedStrength(GS& gs, const engine::HandRecord& hand) {
    std::optional<RobotStrength> s;
    if (hand.strengths.size() > 1) s = parseRobotStrength(hand.strengths[1]);
    gs.tableStrength = s.value_or(RobotStrength::Standard);
}

bool resume(GS& gs, const engine::HandRecord& hand) {
    const auto kind = tableKindOf(hand.table);
    if (!kind || !refusal(hand).empty()) return false;
    const bool saved = startSaved(gs, hand);
    gs._gameMode = kind->noKnock ? gameMode::NoKnock : gameMode::Classic;
    gs.totalPlayer = kind->players;
    gs.boot_amount = hand.boot;
    useRecordedStrength(gs, hand);
    if (!saved) countPlayed(gs, kind->noKnock);
    gs.roboDetails.clear();
    for (int s = 1; s < kind->players; ++s)
        gs.roboDetails.push_back(gs.seatNamedRobot(static_cast<size_t>(s) < hand.seats.size() ? hand.seats[static_cast<size_t>(s)]
                                                                                               : fmt::format("Robot {}", s)));
    engine::log::info("resuming hand {} ({} recorded moves, boot {} already saved: {})", hand.id, hand.moves.size(), hand.boot,
                      saved);
    PlayUI::SetPendingReplay(PlayUI::Replay{hand, saved, false});
    gs.LoadNextLevel("Playing");
    return true;
}

void settle(GS& gs, engine::HandLedger& ledger, const engine::HandRecord& hand) {
    if (!startSaved(gs, hand)) {
        // The save predates the deal: the boot every seat paid is taken now, once.
        gs.addChips(-hand.boot);
        for (size_t s = 1; s < hand.seats.size(); ++s)
            if (RobotDetail* r = robotNamed(gs, hand.seats[s])) r->chip = chip_math::add(r->chip, -hand.boot);
        if (const auto kind = tableKindOf(hand.table)) countPlayed(gs, kind->noKnock);
    }
    engine::HandRecord end;
    end.ending = "left";
    end.payout = 0;
    end.balanceAfter = gs.myProfile.userChip;
    ledger.finish(hand.id, end);
    gs.handInPlay = 0;
    if (gs.saveLoaded()) gs.SaveData();
    engine::log::info("hand {} settled as left", hand.id);
}

bool repairLostEnd(GS& gs, const engine::HandLedger& ledger) {
    if (gs.handInPlay == 0) return false;
    const auto hand = ledger.find(gs.handInPlay);
    if (!hand || !hand->finished) return false;
    engine::log::info("hand {} ended after the last save: the balance is put back to {}", hand->id, hand->balanceAfter);
    // A level's bonus that flew in during the hand is in the end's balance, beside what the hand
    // paid, while the save still owes it: it is owed no more, or it would be paid twice.
    int64_t bonus = chip_math::clamp128(static_cast<__int128>(hand->balanceAfter) - gs.myProfile.userChip - hand->payout);
    if (LevelManager* lm = LevelManager::Inst.get(); lm && bonus > 0 && !gs.pendingLevelUps.empty()) {
        while (bonus > 0 && !gs.pendingLevelUps.empty()) {
            const LevelData row = lm->nextAnnouncedRow();
            if (row.BonusChips > bonus) break;
            bonus -= row.BonusChips;
            LevelManager::bonusPaid(row.Level);
        }
        if (gs.pendingLevelUps.empty()) lm->isLevelUp = false;
    }
    gs.addChips(chip_math::clamp128(static_cast<__int128>(hand->balanceAfter) - gs.myProfile.userChip));
    // The settlement counted a win of the player's beside the balance: its statistic and quests.
    const bool playerWon = std::find(hand->winners.begin(), hand->winners.end(), 0) != hand->winners.end();
    if (const auto kind = tableKindOf(hand->table); kind && playerWon && hand->ending != "left") {
        if (kind->noKnock) ++gs.myProfile.totalNoKnockWin;
        else ++gs.myProfile.totalKnockWin;
        if (auto* q = QuestManager::Inst.get()) {
            q->UpdateQuest(QuestType::WonGame, 1, gameMode::Classic);
            q->UpdateQuest(QuestType::WonGameChips, hand->payout, gameMode::Classic);
        }
    }
    gs.handInPlay = 0;
    if (gs.saveLoaded()) gs.SaveData();
    return true;
}

bool offer(engine::Node& lobby) {
    GS* gs = GS::Inst.get();
    if (!gs) return false;
    engine::HandLedger& ledger = engine::app().ledger();
    repairLostEnd(*gs, ledger);
    const auto hand = unfinishedHand(ledger);
    if (!hand) return false;
    if (std::string why = refusal(*hand); !why.empty()) {
        settle(*gs, ledger, *hand);
        AlertUI::Open(lobby, "Unfinished Hand", why + " It was settled as left: the boot stays paid.", {2});
        return false;
    }
    const auto kind = tableKindOf(hand->table);
    AlertUI& a = AlertUI::Open(lobby, "Unfinished Hand",
                               fmt::format("Your {} hand (boot {}) did not finish. Resume it where it stood? "
                                           "Leaving keeps the boot paid.",
                                           kind && kind->noKnock ? "No Knock" : "Classic", GS::FormatNumber(hand->boot)),
                               {1, 3});
    a.SetSlotLabel(1, "Leave");
    a.SetSlotLabel(3, "Resume");
    const engine::HandRecord record = *hand;
    a.onCommand = [record, self = a.ref<AlertUI>()](const std::string& command) {
        if (command != "continue" && command != "no") return false;
        // Copies first: clearing the hook below frees this very function.
        const engine::HandRecord hand = record;
        AlertUI* alert = self.get();
        if (alert) {
            alert->onCommand = nullptr;  // one answer
            alert->onCloseScreen();
        }
        GS* g = GS::Inst.get();
        if (!g) return true;
        if (command == "continue" && resume(*g, hand)) return true;
        settle(*g, engine::app().ledger(), hand);
        return true;
    };
    prompt() = a.ref<AlertUI>();
    return true;
}

bool promptOpen() {
    AlertUI* a = prompt().get();
    return a && a->onCommand;
}

void answer(bool resumeIt) {
    if (AlertUI* a = prompt().get(); a && a->onCommand) a->OnAlertBtnClick(resumeIt ? "continue" : "no");
}

}  // namespace hand_resume
