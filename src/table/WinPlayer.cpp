#include "table/WinPlayer.h"

#include <fmt/format.h>

#include "cards/TableRules.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "cards/ChipMath.h"
#include "progression/QuestManager.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/TableArt.h"

namespace {

engine::Text& label(engine::Node& parent, const char* name, float size, engine::Vec2 box, engine::Vec3 pos) {
    engine::Node& n = parent.createChild(name);
    n.setSize(box);
    n.setLocalPosition(pos);
    return n.addComponent<engine::Text>("", size);
}

engine::Node& badge(engine::Node& parent, const char* name, const char* sprite, engine::Vec3 pos) {
    engine::Node& n = parent.createChild(name);
    n.setSize({96, 40});
    n.setLocalPosition(pos);
    n.addComponent<engine::Image>(sprite).raycastTarget = false;
    n.setActive(false);
    return n;
}

// The seat's robot record at the table, found by the seat's name as shown.
RobotDetail* robotByName(const std::string& name) {
    GS* gs = GS::Inst.get();
    if (!gs) return nullptr;
    for (auto& seat : gs->roboDetails)
        if (seat._detail && seat._detail->username == name) return seat._detail.get();
    return nullptr;
}

}  // namespace

WinPlayer& WinPlayer::Create(engine::Node& parent) {
    engine::Node& row = parent.createChild("WinPlayer");
    row.setSize({860, 130});
    row.addComponent<engine::Image>(TableArt::kWinRow).raycastTarget = false;
    auto& w = row.addComponent<WinPlayer>();

    engine::Node& pic = row.createChild("Profile");
    pic.setSize({90, 90});
    pic.setLocalPosition({-370, 8, 0});
    auto& picImg = pic.addComponent<engine::Image>();
    picImg.raycastTarget = false;
    w.userProfile = picImg.ref<engine::Image>();
    w.userName = label(row, "Name", 22, {150, 28}, {-370, -50, 0}).ref<engine::Text>();

    w.playerCards.reserve(kCardImages);
    for (int k = 0; k < kCardImages; ++k) {
        engine::Node& c = row.createChild("Card" + std::to_string(k));
        c.setSize({62, 88});
        c.setLocalPosition({-250.0f + 48.0f * static_cast<float>(k), 0, 0});
        auto& img = c.addComponent<engine::Image>();
        img.raycastTarget = false;
        w.playerCards.push_back(img.ref<engine::Image>());
    }
    w.userDeadwood = label(row, "Deadwood", 30, {120, 40}, {90, 0, 0}).ref<engine::Text>();
    w.tonkObj = badge(row, "TonkBadge", TableArt::kBadgeTonk, {90, 0, 0}).ref();
    w.knockObj = badge(row, "KnockBadge", TableArt::kBadgeKnock, {200, 30, 0}).ref();
    w.userCoins = label(row, "Coins", 30, {180, 40}, {330, 10, 0}).ref<engine::Text>();
    w.penalty = label(row, "Penalty", 20, {180, 28}, {330, -35, 0}).ref<engine::Text>();
    return w;
}

void WinPlayer::SetPlayerCardsDeadwood(HUDPlayer& _player) {
    GS* gs = GS::Inst.get();
    PlayUI* table = PlayUI::Inst.get();
    const int64_t B = gs ? gs->boot_amount : 0;
    const bool deckEmpty = table && table->isDeckEmptyWin;

    const std::string seatName = _player.playerData.Name ? _player.playerData.Name->text : std::string();
    if (auto* p = userProfile.get())
        if (auto* src = _player.playerData.ProfilePic.get()) p->sprite = src->sprite;
    if (auto* t = userName.get()) t->text = _player.isLocalPlayer ? "You" : seatName;

    auto hand = _player.playerCardList();
    int32_t sum = 0;
    for (size_t k = 0; k < playerCards.size(); ++k) {
        engine::Image* img = playerCards[k].get();
        if (!img) continue;
        if (hand.size() > k && hand[k]->_card) {
            img->sprite = hand[k]->_card->card_sprite;
            img->node().setActive(true);
            sum += hand[k]->_card->card_value;
        } else {
            img->node().setActive(false);
        }
    }
    if (auto* t = userDeadwood.get()) {
        t->text = fmt::format("= {}", sum);
        t->node().setActive(sum != 0);
    }
    if (sum == 0)
        if (auto* n = tonkObj.get()) n->setActive(true);

    if (_player.isWin) {
        const int64_t amount = rules::winnerPayout(B, _player.isKnock || _player.isTonk);
        if (auto* n = knockObj.get()) n->setActive(_player.isKnock && !deckEmpty);
        if (auto* t = userCoins.get()) t->text = GS::FormatNumber(amount);
        if (_player.isLocalPlayer) {
            if (gs) gs->addChips(amount);
            if (auto* q = QuestManager::Inst.get()) {
                q->UpdateQuest(QuestType::WonGame, 1, gameMode::Classic);
                q->UpdateQuest(QuestType::WonGameChips, amount, gameMode::Classic);
            }
        } else if (RobotDetail* r = robotByName(seatName)) {
            r->chip = chip_math::add(r->chip, amount);
        }
    } else if (_player.isKnock) {
        if (auto* n = knockObj.get()) n->setActive(!deckEmpty);
        if (auto* t = penalty.get()) t->text = fmt::format("Penalty: -{}", B);
        if (auto* t = userCoins.get()) t->text = GS::FormatNumber(rules::knockLossShown(B));
        if (_player.isLocalPlayer) {
            if (gs) {
                const int64_t before = gs->myProfile.userChip;
                gs->addChips(chip_math::clamp128(static_cast<__int128>(rules::balanceAfterKnockPenalty(before, B)) - before));
            }
        } else if (RobotDetail* r = robotByName(seatName)) {
            r->chip = rules::balanceAfterKnockPenalty(r->chip, B);
        }
    } else {
        if (auto* t = userCoins.get()) t->text = GS::FormatNumber(-B);
    }
}
