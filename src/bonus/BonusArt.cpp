#include "bonus/BonusArt.h"

#include "engine/Engine.h"

namespace BonusArt {

void registerSprites() {
    auto* e = engine::Engine::tryGet();
    if (!e) return;
    e->sprites().addFixedList(kAll, false);
}

}  // namespace BonusArt
