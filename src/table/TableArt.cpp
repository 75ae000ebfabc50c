#include "table/TableArt.h"

#include "engine/Engine.h"

namespace TableArt {

void registerSprites() {
    auto& reg = engine::app().sprites();
    if (reg.registeredUnchanged(&kSprites)) return;  // every table after the first
    for (const auto& s : kSprites) reg.add(s.name, s.size);
    reg.noteRegistered(&kSprites);
}

}  // namespace TableArt
