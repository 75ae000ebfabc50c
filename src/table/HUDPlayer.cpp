#include "table/HUDPlayer.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "table/CardCell.h"

void HUDPlayer::awake() {
    setFactor(_factor);
    if (auto* a = turnAnim.get()) a->setTrigger("stop");
}

void HUDPlayer::setFactor(float factor) {
    _factor = factor;
    _Posx = _factor * 0.5f;  // five cards, centred as ResetUserCards lays them
}

namespace {
// Calls fn for each card held under `parent`, in order.
template <class Fn>
void forEachHeldCard(const engine::Node* parent, Fn&& fn) {
    if (!parent) return;
    for (const auto& ch : parent->children()) {
        if (ch->isDestroyed()) continue;
        if (auto* c = CardCell::of(*ch)) fn(*c);
    }
}
}  // namespace

std::vector<CardCell*> HUDPlayer::playerCardList() const {
    std::vector<CardCell*> out;
    const engine::Node* parent = tmpCardParent.get();
    if (parent) out.reserve(parent->childCount());
    forEachHeldCard(parent, [&](CardCell& c) { out.push_back(&c); });
    return out;
}

int32_t HUDPlayer::playerDeadwood() const {
    // Summed where the cards lie, without a list (the count runs many times a turn).
    int32_t sum = 0;
    forEachHeldCard(tmpCardParent.get(), [&](CardCell& c) {
        if (c._card) sum += c._card->card_value;
    });
    return sum;
}

engine::Vec3 HUDPlayer::slot(int i) const {
    return {_Posx + _factor * static_cast<float>(i), isCurrentUser ? kPlayerCardLift : 0.0f, 0};
}

engine::Vec3 HUDPlayer::getLastTargetPosition() const {
    engine::Node* parent = tmpCardParent.get();
    return slot(parent ? static_cast<int>(parent->childCount()) : 0);
}

engine::Vec3 HUDPlayer::getSiblingTargetPosition(const engine::Node& rect) const { return slot(rect.siblingIndex()); }

void HUDPlayer::appendCardRefs(std::vector<engine::Ref<CardCell>>& out) const {
    const engine::Node* parent = tmpCardParent.get();
    if (parent) out.reserve(out.size() + parent->childCount());
    forEachHeldCard(parent, [&](CardCell& c) { out.push_back(c.ref<CardCell>()); });
}

void HUDPlayer::assignCardRefs(std::vector<engine::Ref<CardCell>>& out) const {
    size_t n = 0;
    forEachHeldCard(tmpCardParent.get(), [&](CardCell& c) {
        if (n == out.size()) out.push_back(c.ref<CardCell>());
        else if (out[n].get() != &c) out[n] = c.ref<CardCell>();
        ++n;
    });
    out.resize(n);
}

void HUDPlayer::ResetUserCards() {
    // The seat's own list is refilled: the layout needs the count before the first move, and a
    // new list for every slide of the hand would be allocated again and again. Each card keeps
    // its child position from the same walk (nothing below moves a card between children).
    std::vector<Held>& cards = slideList_;
    cards.clear();
    if (const engine::Node* parent = tmpCardParent.get()) {
        const auto& children = parent->children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->isDestroyed()) continue;
            if (auto* c = CardCell::of(*children[i])) cards.push_back({c, static_cast<int>(i)});
        }
    }
    const int n = static_cast<int>(cards.size());
    _Posx = _factor * 0.5f * static_cast<float>(6 - n);
    for (const Held& h : cards) {
        engine::tween::cancelAll(h.card->node());
        engine::tween::moveLocal(h.card->node(), restingPlace(*h.card, h.child), 0.15);
    }
}

engine::Vec3 HUDPlayer::restingPlace(const CardCell& card) const {
    return restingPlace(card, card.node().siblingIndex());
}

engine::Vec3 HUDPlayer::restingPlace(const CardCell& card, int child) const {
    return slot(child) + engine::Vec3{0, card.raiseLift(), 0};
}
