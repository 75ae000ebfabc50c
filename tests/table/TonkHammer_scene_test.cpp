// The tonk hammer swings to its blow, or with reduced motion fades in where it strikes, and in
// both cases strikes once.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "support/TestGame.h"
#include "table/TonkHammer.h"

TEST(TonkHammer, SwingsOrWithReducedMotionFadesInPlace) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        TestGame g;
        if (reduced) g.engine().tweens().setMotionCap(0.15);
        TonkHammer& h = TonkHammer::Create(g.sceneRoot());
        auto alive = h.ref<TonkHammer>();
        g.frame();
        g.advance(0.05);
        const float angle = h.node().localEulerAngles().z;
        const float alpha = h.node().getComponent<engine::Image>()->color.a;
        if (reduced) {
            EXPECT_FLOAT_EQ(angle, TonkHammer::kStrikeAngle);  // never turns
            EXPECT_GT(alpha, 0.f);
            EXPECT_LT(alpha, 1.f);  // fading in
        } else {
            EXPECT_GT(angle, TonkHammer::kStrikeAngle + 5);  // still on its way down
            EXPECT_FLOAT_EQ(alpha, 1.f);
        }
        g.advance(0.5);
        EXPECT_FLOAT_EQ(h.node().localEulerAngles().z, TonkHammer::kStrikeAngle);
        EXPECT_FLOAT_EQ(h.node().getComponent<engine::Image>()->color.a, 1.f);
        // The blow came: the result screen is asked for 1.5 s later and the hammer leaves 0.5 s after.
        ASSERT_TRUE(alive.get());
        g.advance(2.2);
        EXPECT_FALSE(alive.get());
    }
}
