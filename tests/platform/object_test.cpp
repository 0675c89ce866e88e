/*
 * Checks that a new world counts one frame after one Step.
 */
#include <gtest/gtest.h>

#include "platform/world.h"

TEST(World, BuildsAndSteps) {
  ks::World world;
  world.CreateObject("a");
  world.Step(0.016f);
  EXPECT_EQ(world.time().frameCount, 1);
}
