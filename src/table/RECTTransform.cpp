#include "table/RECTTransform.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "table/CardCell.h"

std::vector<CardCell*> RECTTransform::playerCardList() const {
    std::vector<CardCell*> out;
    engine::Node* area = _rect.get();
    if (!area) return out;
    for (const auto& ch : area->children()) {
        if (ch->isDestroyed()) continue;
        if (auto* c = CardCell::of(*ch)) out.push_back(c);
    }
    return out;
}

engine::Vec3 RECTTransform::getTargetPosition() const {
    return {_addFactor * static_cast<float>(playerCardList().size() + 1), 0, 0};
}

engine::Vec3 RECTTransform::getHitTargetPosition() const {
    return {_addFactor * static_cast<float>(playerCardList().size() + 2), 0, 0};
}

void RECTTransform::ResetTableCards() {
    auto cards = playerCardList();
    std::vector<engine::Vec3> slots;
    slots.reserve(cards.size());
    for (CardCell* c : cards) slots.push_back(c->node().localPosition());
    std::stable_sort(slots.begin(), slots.end(), [](engine::Vec3 a, engine::Vec3 b) { return a.x < b.x; });
    for (size_t k = 0; k < cards.size(); ++k) {
        engine::tween::cancelAll(cards[k]->node());
        engine::tween::moveLocal(cards[k]->node(), slots[k], 0.15);
    }
}

void RECTTransform::ShowOwner(const std::string& name) {
    engine::Text* t = _ownerTag.get();
    if (!t) return;
    t->text = name;
    t->node().setActive(!name.empty());
}
