#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/Node.h"

namespace engine {

void LayoutGroup::arrange() {
    std::vector<Node*> items;
    for (auto& ch : node().children())
        if (!ch->isDestroyed() && ch->activeSelf() && !ch->ignoreLayout) items.push_back(ch.get());
    if (items.empty()) return;
    const bool h = axis == Axis::Horizontal;
    float total = spacing * static_cast<float>(items.size() - 1);
    for (Node* n : items) total += h ? n->size().x * n->localScale().x : n->size().y * n->localScale().y;
    // Rows run left to right, columns top to bottom, centred on the group's pivot.
    float cursor = h ? -total / 2 : total / 2;
    for (Node* n : items) {
        float extent = h ? n->size().x * n->localScale().x : n->size().y * n->localScale().y;
        float pivot = h ? n->pivot().x : n->pivot().y;
        Vec3 p = n->localPosition();
        if (h) {
            p.x = cursor + pivot * extent;
            cursor += extent + spacing;
        } else {
            p.y = cursor - (1 - pivot) * extent;
            cursor -= extent + spacing;
        }
        n->setLocalPosition(p);
    }
}

}  // namespace engine
