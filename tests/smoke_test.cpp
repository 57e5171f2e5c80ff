/*
 * The first unit() of a default-constructed Random is 0.7055475, within 1e-7.
 */
#include <gtest/gtest.h>
#include "platform/random.hpp"
TEST(Smoke, Builds) { rr::Random r; EXPECT_NEAR(r.unit(), 0.7055475, 1e-7); }
