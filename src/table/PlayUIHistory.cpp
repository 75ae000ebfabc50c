// The hand history's side of the table: the fair deal and its commitment, each move as it
// happens, and the end of the hand once the result screen has paid it.
#include <chrono>

#include <fmt/core.h>

#include "cards/FairDeal.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ui/Text.h"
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

void PlayUI::DealRecordedHand() {
    GS& g = *GS::Inst.get();
    engine::HandLedger& ledger = engine::app().ledger();
    engine::HandRecord start;
    for (const engine::Sprite& face : g.OriginalCard) start.faces.push_back(face.name);
    // Every draw of the hand (the shuffle, the first player, the robots' choices) comes from the
    // generator this seed sets; a seeded development run keeps its own sequence instead.
    const auto seed = ledger.freshSeed();
    if (seed) engine::Random::seed(*seed);
    g.ShuffleCardAssign();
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
    chipsAtDeal_ = g.myProfile.userChip;
    handId_ = ledger.begin(start);
    if (auto* t = dealTxt.get()) t->text = commitment_.empty() ? std::string() : "fair deal " + fair::shortCommitment(commitment_);
    if (auto* t = dealFullTxt.get())
        t->text = commitment_.empty() ? "Development deal (fixed seed): no commitment"
                                      : "Deal commitment (SHA-256): " + commitment_;
}

void PlayUI::recordMove(int seatIndex, const char* kind, const std::string& cards) {
    if (handId_ == 0) return;
    engine::app().ledger().append(handId_, {seatIndex, kind, cards});
}

void PlayUI::RecordHandEnd(const std::vector<int>& winnerSeats) {
    if (handId_ == 0) return;
    GS& g = *GS::Inst.get();
    engine::HandRecord end;
    end.ending = endingName(ending_);
    end.winners = winnerSeats;
    end.balanceAfter = g.myProfile.userChip;
    // The boot was paid at the deal: the hand's result for the player is the balance's change
    // from before the boot, counted back in here.
    end.payout = end.balanceAfter - chipsAtDeal_ + g.boot_amount;
    engine::app().ledger().finish(handId_, end);
    handId_ = 0;
}
