#pragma once
// Groups a subtree: its alpha multiplies down the tree; it can switch the subtree's input off.
#include "engine/Component.h"

namespace engine {

class Node;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;   // false: buttons and handlers below receive nothing
    bool blocksRaycasts = true; // false: the subtree is invisible to raycasts

    // Product of the alphas of every enabled group on the node and its ancestors.
    static float effectiveAlpha(const Node& node);
    // Whether groups on the node and its ancestors allow it to receive pointer events.
    static bool allowsInput(const Node& node);
    // `c` when it is a group in effect (enabled and not destroyed), otherwise nullptr.
    static const CanvasGroup* inEffect(const Component& c) {
        return c.isCanvasGroup() && !c.isDestroyed() && c.enabled() ? static_cast<const CanvasGroup*>(&c) : nullptr;
    }
};

}  // namespace engine
