// The four ways a hand ends, the flying labels and the level-bonus coin shower.
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "cards/ChipMath.h"
#include "progression/LevelUpPopup.h"
#include "state/GS.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/TonkHammer.h"
#include "table/TurnLabel.h"
#include "table/WinUI.h"

// One ending per hand: whichever starts first wins, and the player's actions stop with it.
bool PlayUI::beginEnding(Ending kind) {
    if (handOver_) return false;
    handOver_ = true;
    ending_ = kind;
    userTurn = false;
    TableSpread(false);
    ShowPossibleHitOptions(true);
    return true;
}

void PlayUI::ResultLabels(bool highestWins) {
    std::vector<engine::Ref<HUDPlayer>> ranked;
    for (int s : seatsInPlay())
        if (HUDPlayer* p = seat(s)) ranked.push_back(p->ref<HUDPlayer>());
    // The same ranking the result screen makes, so the labels never disagree with it.
    WinUI::rankByDeadwood(ranked, false);
    if (highestWins) WinUI::rankByDeadwood(ranked, true);
    for (int s : seatsInPlay())
        if (HUDPlayer* p = seat(s)) LabelAnimate(!ranked.empty() && ranked.front().get() == p ? 0 : 5, s);
}

engine::Task PlayUI::AutoWin() {
    if (!beginEnding(Ending::AutoWin)) co_return;
    ResultLabels(true);
    co_await engine::wait(2.0);
    OpenResultScreen();
}

engine::Task PlayUI::DeckEmptyWin() {
    if (!beginEnding(Ending::DeckEmpty)) co_return;
    isDeckEmptyWin = true;
    ResultLabels(false);
    GS::ShowToastMsg("Deck Empty !! Low count user won game.", 2);
    co_await engine::wait(2.0);
    OpenResultScreen();
}

engine::Task PlayUI::PlayerKnock(int _index, float wait) {
    if (!beginEnding(Ending::Knock)) co_return;
    recordMove(_index, "knock", "");
    if (HUDPlayer* s = seat(_index)) s->isKnock = true;
    co_await engine::wait(wait);
    LabelAnimate(3, -1);
    co_await engine::wait(1.5);
    OpenResultScreen();
}

engine::Task PlayUI::PlayerTonk(int _index, float wait) {
    if (!beginEnding(Ending::Tonk)) co_return;
    recordMove(_index, "tonk", "");
    if (HUDPlayer* s = seat(_index)) s->isTonk = true;
    co_await engine::wait(wait);
    LabelAnimate(4, -1);
    if (tonkHammerPrefeb) tonkHammerPrefeb(node());
    else OpenResultScreen();
}

void PlayUI::OpenResultScreen() {
    if (WinUI::Inst || !winPrefeb) return;
    winPrefeb(node());
}

// --- presentation ------------------------------------------------------------------------------------

void PlayUI::LabelAnimate(int lblIndex, int index) {
    engine::Node* parent = TempCoinParent.get();
    if (!parent || !turnPrefeb) return;
    TurnLabel& l = turnPrefeb(*parent);
    l.SetLabel(lblIndex);
    engine::Vec3 from{};
    if (index != -1)
        if (HUDPlayer* s = seat(index))
            if (auto* c = s->coinRef.get()) from = c->position();
    l.node().setPosition(from);
    l.node().setLocalScale({1, 1, 1});
    l.MoveTransformTarget(1.5f, parent->position());
}

void PlayUI::GenerateiTweePaths() {
    std::vector<engine::Vec3> points;
    for (auto& p : _curveLevelBonus)
        if (auto* n = p.get()) points.push_back(n->position());
    _levelpath = GS::AddCurve(points, 20);
}

void PlayUI::PathAnimation(int64_t coin, std::vector<engine::Vec3> _path) { CoinAnimations(coin, std::move(_path)); }

void PlayUI::CoinAnimations(int64_t chips, std::vector<engine::Vec3> __path) {
    GS& g = *GS::Inst.get();
    const int64_t from = g.myProfile.userChip;
    const int64_t to = chip_math::add(from, chips);  // what the counter counts up to
    auto self = ref<PlayUI>();
    engine::tween::value(node(), static_cast<float>(from), static_cast<float>(to), 2.0, [self](float v) {
        if (auto* t = self.get()) t->CollectValueUpdate(v);
    });
    // Chips from outside the hand (the level bonus) are not the hand's result: the history's
    // payout counts only what the hand itself paid.
    const int64_t before = g.myProfile.userChip;
    chipsAtDeal_ = chip_math::add(chipsAtDeal_, g.addChips(chips) - before);
    startCoroutine(CoinCollectAnimation(node().ref(), std::move(__path)));
}

void PlayUI::CollectValueUpdate(float val) {
    HUDPlayer* me = seat(0);
    if (!me || !viewsShown()) return;
    if (auto* t = me->playerData.Chips.get()) t->text = GS::FormatNumber(static_cast<int64_t>(std::trunc(static_cast<double>(val))));
}

engine::Task PlayUI::CoinCollectAnimation(engine::Ref<engine::Node> parent, std::vector<engine::Vec3> __path) {
    if (__path.empty()) co_return;
    for (int i = 0; i < 14; ++i) {
        engine::Node* p = parent.get();
        if (!p || !coinPrefeb) co_return;
        engine::Node& coin = coinPrefeb(*p);
        coin.setPosition(__path.front());
        coin.setLocalScale({0.5f, 0.5f, 0.5f});
        auto self = ref<PlayUI>();
        auto coinRef = coin.ref();
        const bool last = i == 13;
        engine::tween::movePath(coin, __path, 1.5).setFlight().setOnComplete([self, coinRef, last] {
            PlayUI* t = self.get();
            engine::Node* c = coinRef.get();
            if (!t || !c) return;
            if (last) t->FinishAnimLast(*c);
            else t->FinishAnim(*c);
        });
        engine::tween::scale(coin, {0.15f, 0.15f, 0.15f}, 1.5);
        co_await engine::wait(0.05);
    }
}

void PlayUI::FinishAnim(engine::Node& obj1) { obj1.destroy(); }

void PlayUI::FinishAnimLast(engine::Node& obj1) {
    obj1.destroy();
    if (auto* p = LevelUpPopup::Inst.get()) p->DestroyScreen();
}
