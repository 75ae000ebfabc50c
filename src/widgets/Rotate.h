#pragma once
// Constant spin of its node about the chosen axes.
#include "engine/Component.h"
#include "engine/Math.h"

class Rotate : public engine::Component {
public:
    engine::Vec3 angle{};  // current rotation in degrees (run time)
    bool isXAxis = false;
    bool isYAxis = true;
    bool isZAxis = false;
    float speed = 1;  // hundreds of degrees per second

    void start() override;
    void update() override;
};
