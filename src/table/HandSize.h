#pragma once
// The large-cards option at the table: the player's hand drawn larger, scaled about its centre and
// kept clear of the bottom edge. Follows the option at once.
#include "engine/Component.h"
#include "engine/Hook.h"

class HandSize : public engine::Component {
public:
    // How much larger the hand's cards are drawn.
    static constexpr float kLargeScale = 1.25f;

    void start() override;
    void onDestroy() override;
    // Lays the hand's container out for the current option.
    void apply();

    // Space kept between the hand and the spread prompt or hint line above it.
    static constexpr float kPromptGap = 2;
    // Space kept between a full hand and the seat panel and deadwood figure beside it.
    static constexpr float kClearance = 8;

private:
    engine::Hook<>::Id listener_ = 0;
};
