#include "lobby/fishEyeView.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

float fishEyeView::scaleAt(float worldX) const {
    if (widthLimit <= 0) return downScale;  // a zero limit would divide by zero: treat every offset as "beyond"
    const float d = std::clamp(std::fabs(worldX), 0.0f, widthLimit);
    return 1.0f + (downScale - 1.0f) * d / widthLimit;
}

void fishEyeView::start() { myWidget = node().ref(); }

void fishEyeView::fixedUpdate() {
    engine::Node* n = myWidget.get();
    if (!n) return;
    dist = std::clamp(std::fabs(n->position().x), 0.0f, std::max(widthLimit, 0.0f));
    const float s = scaleAt(n->position().x);
    n->setLocalScale({s, s, s});
}
