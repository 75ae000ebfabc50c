#include "bonus/BonusArt.h"

#include "engine/Engine.h"

namespace BonusArt {

void registerSprites() {
    auto* e = engine::Engine::tryGet();
    if (!e) return;
    for (const auto& s : kAll)
        if (!e->sprites().has(s.name)) e->sprites().add(s.name, s.size);
}

}  // namespace BonusArt
