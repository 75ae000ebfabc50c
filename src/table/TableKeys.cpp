#include "table/TableKeys.h"

#include <vector>

#include "cards/TableRules.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "table/CardCell.h"
#include "table/HitIndicate.h"
#include "table/PlayUI.h"

namespace {

engine::Input& input() { return engine::app().input(); }
engine::KeyFocus& keyFocus() { return engine::Engine::get().keyFocus(); }

// Taps a control as the pointer would, when a tap could reach it; the focus follows.
bool press(engine::Node* n) {
    if (!n || !engine::KeyFocus::reachable(input(), *n)) return false;
    keyFocus().focus(*n);
    input().tap(*n);
    return true;
}

engine::Node* nodeOf(const engine::Component* c) { return c ? &c->node() : nullptr; }

}  // namespace

engine::Node* TableKeys::chosenHandCard() {
    PlayUI* t = PlayUI::Inst.get();
    if (!t) return nullptr;
    engine::Node* raised = nullptr;
    int raisedCount = 0;
    engine::Node* focused = keyFocus().ringVisible() ? keyFocus().focused() : nullptr;
    for (const auto& r : t->UserCards) {
        CardCell* c = r.get();
        if (!c) continue;
        if (&c->node() == focused) return focused;
        if (c->isCardUp) {
            raised = &c->node();
            ++raisedCount;
        }
    }
    return raisedCount == 1 ? raised : nullptr;
}

void TableKeys::update() {
    // Called on frames with a key only (most frames have none).
    PlayUI* t = PlayUI::Inst.get();
    if (!t) return;
    engine::Input& in = input();
    if (in.takeChar('d')) press(nodeOf(t->deckInitCard.get()));
    if (in.takeChar('o')) {
        CardCell* open = t->OpenCard.get();
        engine::Button* b = open ? open->cardBtn.get() : nullptr;
        if (b && b->isActiveAndEnabled()) press(nodeOf(b));
    }
    for (int i = 0; i < 10; ++i) {
        const char key = static_cast<char>(i == 9 ? '0' : '1' + i);
        if (!in.takeChar(key)) continue;
        if (static_cast<size_t>(i) < t->UserCards.size()) press(nodeOf(t->UserCards[static_cast<size_t>(i)].get()));
    }
    if (in.takeChar('s')) press(nodeOf(t->_tableSpreadBtn.get()));
    if (in.takeChar('k')) press(nodeOf(t->_knockBtn.get()));
    if (in.takeChar('r')) press(t->_sortBtn.get());
    if (in.takeChar('m')) press(node().find("MovesBtn"));
    // H walks the hit markers while there are any; otherwise, with hints on, it shows the hint.
    std::vector<engine::Node*> marks;
    for (const auto& m : t->_tmpHitList)
        if (HitIndicate* h = m.get(); h && !h->isDestroyed() && engine::KeyFocus::reachable(in, h->node()))
            marks.push_back(&h->node());
    if (marks.empty() && t->hintsOffered() && in.takeChar('h')) t->ShowHint();
    if (in.takeChar('h')) {
        // The ring walks the places a hit can go; Enter hits at the one it is on.
        if (!marks.empty()) {
            size_t next = 0;
            for (size_t k = 0; k < marks.size(); ++k)
                if (keyFocus().ringVisible() && keyFocus().focused() == marks[k]) next = (k + 1) % marks.size();
            keyFocus().focus(*marks[next]);
        }
    }
    if (in.takeChar('x')) {
        // A discard, as a double tap or a drop on the pile makes it: only after drawing.
        engine::Node* n = chosenHandCard();
        CardCell* c = n ? CardCell::of(*n) : nullptr;
        if (c && engine::KeyFocus::reachable(in, *n) && rules::mayTouchHand(t->turnState()) && t->cardTaken) c->ThrowCard();
    }
}
