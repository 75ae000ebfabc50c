#include "bonus/BonusArt.h"

#include "engine/Engine.h"

namespace BonusArt {

void registerSprites() {
    auto* e = engine::Engine::tryGet();
    if (!e) return;
    auto& reg = e->sprites();
    if (reg.registeredUnchanged(&kAll)) return;  // every screen after the first
    for (const auto& s : kAll)
        if (!reg.has(s.name)) reg.add(s.name, s.size);
    reg.noteRegistered(&kAll);
}

}  // namespace BonusArt
