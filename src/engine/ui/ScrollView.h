#pragma once
// A clipped viewport (the node's rectangle) over a content node that is dragged or wheeled.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class ScrollView : public Component {
public:
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 60;

    // The scrolled child; its rectangle is the content's extent. Its position is kept, only
    // clamped into range.
    void setContent(Node& content);
    Node* content() const { return content_.get(); }
    // 0 = top (or left), 1 = bottom (or right).
    float normalizedPosition() const;
    void setNormalizedPosition(float p);
    void scrollBy(Vec2 delta);
    void scrollWheel(float dy);

    bool onBeginDrag(PointerEvent&) override;
    bool onDrag(PointerEvent&) override;
    bool onEndDrag(PointerEvent&) override;
    bool isRaycastTarget() const override { return true; }

private:
    void clampContent();
    Ref<Node> content_;
};

}  // namespace engine
