/*
 * Checks the blocks and palette entries that prepare_race sets up: the brick and the car, read
 * pixel by pixel at places where one part meets another. Each test builds its own rig, so no state
 * passes between them. The last test puts the brick block on the screen twice at growing drops, to
 * measure how far its field-coloured margin can wipe out the copy above.
 */
#include <gtest/gtest.h>

#include "race_support.hpp"

namespace rr {
namespace {

using test::RaceRig;

// u counts columns and v rows from the block's own top left corner, not the screen's.
struct BlockPixel {
    int u, v;
    std::uint8_t colour;
};

TEST(Sprites, PreparationSetsTheBrickColoursAndItsTwoRaceValues) {
    RaceRig rig;
    // Both values start off nonzero, so the zeros expected below can only come from prepare_race.
    rig.game.race.car_x = 320;
    rig.game.race.damage = 5;
    prepare_race(rig.game);
    EXPECT_EQ(rig.palette()[5], test::light_bevel);
    EXPECT_EQ(rig.palette()[6], test::brick_face);
    EXPECT_EQ(rig.palette()[13], test::dark_bevel);
    EXPECT_EQ(rig.palette()[4], default_palette()[4]);
    EXPECT_EQ(rig.game.race.car_x, 0);
    EXPECT_EQ(rig.game.race.damage, 0);
}

TEST(Sprites, BrickBlockIsTheBevelledBrickBetweenFieldMargins) {
    RaceRig rig;
    prepare_race(rig.game);
    const Sprite& brick = rig.game.brick_sprite;
    ASSERT_EQ(brick.width, 64);
    ASSERT_EQ(brick.height, 77);
    // Rows 0 to 10 and row 76 are field colour 2, so the brick itself covers rows 11 to 75,
    // outlined in 13.
    for (int u = 0; u < 64; ++u) {
        for (int v = 0; v <= 10; ++v) EXPECT_EQ(brick.at(u, v), 2) << u << "," << v;
        EXPECT_EQ(brick.at(u, 76), 2) << u;
        EXPECT_EQ(brick.at(u, 11), 13) << u;
    }
    for (int v = 11; v <= 75; ++v) {
        EXPECT_EQ(brick.at(0, v), 13) << v;
        EXPECT_EQ(brick.at(63, v), 13) << v;
    }
    const BlockPixel cases[] = {
        {31, 43, 6},                // face
        {31, 14, 5},  {1, 43, 5},   // top and left bevels
        {61, 43, 13}, {31, 73, 13}, // right and bottom bevels
        {61, 13, 5},  {63, 13, 13}, // either side of the top-right diagonal
        {1, 73, 5},   {3, 73, 13},  // either side of the bottom-left diagonal
    };
    for (const auto& c : cases) EXPECT_EQ(brick.at(c.u, c.v), c.colour) << c.u << "," << c.v;
}

TEST(Sprites, CarBlockHoldsWheelsBodySquareAndDiscOnTheField) {
    RaceRig rig;
    prepare_race(rig.game);
    const Sprite& car = rig.game.car_sprite;
    ASSERT_EQ(car.width, 63);
    ASSERT_EQ(car.height, 63);
    const BlockPixel cases[] = {
        {0, 0, 0},    {62, 0, 0},  {0, 62, 0}, {62, 62, 0}, // wheels
        {31, 0, 4},   {31, 62, 4},                          // the body's top and bottom
        {31, 39, 0},                                        // the disc's centre
        {31, 31, 14},                                       // the square's top row
        {31, 20, 4},                                        // body
        {15, 8, 0},                                         // an axle bar outside the body
        {15, 20, 2},                                        // field
    };
    for (const auto& c : cases) EXPECT_EQ(car.at(c.u, c.v), c.colour) << c.u << "," << c.v;
}

TEST(Sprites, EveryPlayCapturesTheSameBlocks) {
    RaceRig rig;
    prepare_race(rig.game);
    // Copies, because the second preparation writes the same two members and references would
    // compare them with themselves.
    const Sprite car = rig.game.car_sprite, brick = rig.game.brick_sprite;
    // What a race leaves behind: the car in another lane, a screen of other colours.
    draw_race_screen(rig.game);
    // A capture that picked up what was already on the screen would now hold colour 13 where the
    // first one did not.
    rig.m.fill_box(0, 0, 640, 480, 13);
    rig.m.reset_palette();
    prepare_race(rig.game);
    EXPECT_EQ(rig.game.car_sprite, car);
    EXPECT_EQ(rig.game.brick_sprite, brick);
}

TEST(Sprites, ARowPutAtMostElevenPixelsLowerLeavesNoTrail) {
    RaceRig rig;
    prepare_race(rig.game);
    // The old brick starts at row 100 + 11 = 111. A drop of 11 puts the new margin's first row on
    // 111 and hides it; a drop of 12 starts at 112 and leaves row 111 showing.
    for (int drop = 1; drop <= 12; ++drop) {
        rig.m.fill_box(0, 0, 640, 480, 2);
        rig.m.put_block(192, 100, rig.game.brick_sprite);
        rig.m.put_block(192, 100 + drop, rig.game.brick_sprite);
        int trail = 0;
        for (int y = 0; y < 100 + drop; ++y)
            for (int x = 0; x < 640; ++x) trail += test::is_brick_colour(rig.px(x, y));
        if (drop <= 11)
            EXPECT_EQ(trail, 0) << drop;
        else
            EXPECT_GT(trail, 0) << "a drop of 12 shows the margin's limit";
    }
}

} // namespace
} // namespace rr
