#include "table/TableArt.h"

#include "engine/Engine.h"

namespace TableArt {

void registerSprites() {
    engine::app().sprites().addFixedList(kSprites, true);
}

}  // namespace TableArt
