#include "engine/ui/CanvasGroup.h"

#include "engine/Node.h"

namespace engine {

float CanvasGroup::effectiveAlpha(const Node& node) {
    float a = 1.0f;
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->mayHaveCanvasGroup()) continue;
        for (auto& c : n->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->isDestroyed() && g->enabled())
                a *= g->alpha;
    }
    return a;
}

bool CanvasGroup::allowsInput(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->mayHaveCanvasGroup()) continue;
        for (auto& c : n->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
                g && !g->isDestroyed() && g->enabled() && !g->interactable)
                return false;
    }
    return true;
}

}  // namespace engine
