// The hint: the strong robot's choice for the player's own turn, from what the player can see.
// It marks the pile to draw from, the cards to spread, hit or throw, or the knock button, and says
// why in one line; the next action of the hand takes it away.
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/PlayUI.h"
#include "table/TableViewHelpers.h"

namespace {
// A warm veil over a marked card or control.
constexpr engine::Color kHintGlow{1.0f, 0.85f, 0.2f, 0.45f};
}  // namespace

bool PlayUI::hintsOffered() const {
    const GS* gs = GS::Inst.get();
    return gs && gs->hintsOn;
}

void PlayUI::ClearHint() {
    for (auto& m : hintMarks_)
        if (engine::Node* n = m.get()) n->destroy();
    hintMarks_.clear();
    lastHint = {};
    if (engine::Text* t = hintTxt.get())
        if (engine::Node* line = t->node().parent()) line->setActive(false);
}

void PlayUI::ShowHint() {
    ClearHint();
    auto say = [this](const std::string& line) {
        table_view::setText(hintTxt, line);
        if (engine::Text* t = hintTxt.get())
            if (engine::Node* l = t->node().parent()) l->setActive(true);
    };
    if (!rules::mayTouchHand(turnState())) {
        say("Hints come on your turn");
        return;
    }
    engine::Button* knock = _knockBtn.get();
    const bool mayKnock = knock && knock->interactable && knock->node().activeInHierarchy();
    lastHint = strong_robot::hintFor(viewFor(0), cardTaken, mayKnock);
    auto mark = [this](engine::Node& target) {
        engine::Node& veil = target.createChild("HintGlow");
        veil.setSize(target.size());
        auto& img = veil.addComponent<engine::Image>();
        img.color = kHintGlow;
        img.raycastTarget = false;
        hintMarks_.push_back(veil.ref());
    };
    using Kind = strong_robot::Hint::Kind;
    switch (lastHint.kind) {
        case Kind::TakeOpen:
            if (CardCell* open = OpenCard.get()) mark(open->node());
            break;
        case Kind::DrawDeck:
            if (engine::Button* deck = deckInitCard.get()) mark(deck->node());
            break;
        case Kind::Knock:
            if (knock) mark(knock->node());
            break;
        case Kind::Spread:
        case Kind::Hit:
        case Kind::Discard:
            for (const CardRef& c : lastHint.cards)
                if (CardCell* v = c ? userCardByName(c->card_name) : nullptr) mark(v->node());
            break;
        case Kind::None: break;
    }
    say(lastHint.reason);
}
