#include "widgets/Rotate.h"

#include "engine/Engine.h"

void Rotate::start() { angle = node().localEulerAngles(); }

void Rotate::update() {
    const float step = speed * static_cast<float>(engine::time().deltaTime) * 100.0f;
    if (isXAxis) angle.x += step;
    if (isYAxis) angle.y += step;
    if (isZAxis) angle.z += step;
    node().setLocalEulerAngles(angle);
}
