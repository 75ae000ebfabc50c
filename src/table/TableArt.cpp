#include "table/TableArt.h"

#include "engine/Engine.h"

namespace TableArt {

void registerSprites() {
    auto& reg = engine::app().sprites();
    for (const auto& s : kSprites) reg.add(s.name, s.size);
}

}  // namespace TableArt
