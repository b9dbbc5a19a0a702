/*
 * Checks that a default-constructed engine starts with no frames counted.
 */
#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Builds) { platform::Engine e; EXPECT_EQ(e.frameCount(), 0u); }
