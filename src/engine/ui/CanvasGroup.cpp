#include "engine/ui/CanvasGroup.h"

#include "engine/Node.h"

namespace engine {

float CanvasGroup::effectiveAlpha(const Node& node) {
    float a = 1.0f;
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->mayHaveCanvasGroup()) continue;
        for (auto& c : n->components())
            if (const CanvasGroup* g = inEffect(*c)) a *= g->alpha;
    }
    return a;
}

bool CanvasGroup::allowsInput(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->mayHaveCanvasGroup()) continue;
        for (auto& c : n->components())
            if (const CanvasGroup* g = inEffect(*c); g && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
