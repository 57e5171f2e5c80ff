#pragma once

#include <string_view>

namespace rr {

// The race screen's geometry in pixels, for the race screen, the race loop and the
// autopilot: the field's lanes, the car's row, the bricks' rows, the wipes and the gauges.

// The field: ten lanes of 64 pixels, lane k covering x 64k .. 64k + 63. The car's left edge
// is a lane's left edge, from 0 to 576 (lane 9); the race starts in lane 5.
inline constexpr float lane_width = 64;
inline constexpr float lanes = 10;
inline constexpr float last_car_x = 576;
inline constexpr float start_car_x = 320;

// The car stands with its top edge on row 300 (it covers y 300 .. 362) and never moves up or
// down. The probe is the pixel one row above the middle of its top edge.
inline constexpr float car_top = 300;
inline constexpr float probe_dx = 32;
inline constexpr float probe_y = 299;

// A row's bricks are put with the top of their block at y row_y + 50, just under the
// dashboard, while row_y is at most 350; a row slid further is wiped.
inline constexpr float row_top = 50;
inline constexpr float last_row_y = 350;

// The wipes, each a fill_box in field colour down to the row given. A move erases the car's
// lane from the car's top down to row 365 going right, 364 going left. A row slid past the
// car is wiped from y row_y + 50 down to row_y + 124, a row that hit it down to row_y + 125.
inline constexpr float right_move_bottom = 365;
inline constexpr float left_move_bottom = 364;
inline constexpr float row_end_wipe = 124;
inline constexpr float hit_wipe = 125;

// A rectangle by its corners, both included.
struct CornerBox {
    float left, top, right, bottom;
};

// A gauge of the dashboard: its label, written at text row 2 in its colour; its frame, a
// draw_box in colour 14; and its bar, a fill_box in its colour from (bar_x, 18) to
// (bar_x + per_unit × the value, 28), inside the frame.
struct Gauge {
    std::string_view label;
    float label_column, label_colour;
    CornerBox frame;
    float bar_x, per_unit, bar_colour;

    float bar_end(float value) const { return bar_x + per_unit * value; }
};

inline constexpr float gauge_label_row = 2;
inline constexpr float gauge_frame_colour = 14;
inline constexpr float bar_top = 18;
inline constexpr float bar_bottom = 28;

inline constexpr Gauge speed_gauge{.label = " SPEED ",
                                   .label_column = 3,
                                   .label_colour = 10,
                                   .frame = {73, 17, 185, 29},
                                   .bar_x = 74,
                                   .per_unit = 10,
                                   .bar_colour = 1};
inline constexpr Gauge finish_gauge{.label = " FINISH ",
                                    .label_column = 26,
                                    .label_colour = 12,
                                    .frame = {265, 17, 367, 29},
                                    .bar_x = 266,
                                    .per_unit = 1,
                                    .bar_colour = 2};
inline constexpr Gauge damage_gauge{.label = " DAMAGE ",
                                    .label_column = 62,
                                    .label_colour = 6,
                                    .frame = {554, 17, 606, 29},
                                    .bar_x = 555,
                                    .per_unit = 10,
                                    .bar_colour = 4};

// The race clock, written after the labels in the colour the last one leaves, 6.
inline constexpr float clock_row = 2;
inline constexpr float clock_column = 50;

} // namespace rr
