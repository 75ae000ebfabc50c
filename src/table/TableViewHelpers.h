#pragma once
// Small null-safe helpers the table's view code shares: a referenced node or label may be gone
// (destroyed with its scene) by the time a delayed step reaches it.
#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace table_view {

// World position of the node, or the origin when it is gone.
inline engine::Vec3 worldOf(const engine::Ref<engine::Node>& n) {
    if (auto* p = n.get()) return p->position();
    return {};
}

inline void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}

inline void setActive(const engine::Ref<engine::Node>& n, bool on) {
    if (auto* p = n.get()) p->setActive(on);
}

}  // namespace table_view
