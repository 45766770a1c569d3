// The caption group and the straight segment the annotation tables hold. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One group of result captions; arrays are indexed 1..4 (element 0 unused).
struct TEXTSTYPE {
    std::array<std::string, 5> HEAD{};   // heading, shown in the message line only
    std::array<std::string, 5> STR{};    // value text drawn on the chart
    std::array<int32_t, 5> INDEX{};      // data row that gives the caption's x position
    std::array<double, 5> Y{};           // height in the units of the dT curve
    std::array<bool, 5> B{};             // placed by the user and shown

    bool operator==(const TEXTSTYPE&) const = default;
};

// One straight segment: start (T0 s, TEMP0 °C, A0 dT units) and end (T1, TEMP1, A1).
struct LINESTYPE {
    double T0 = 0, TEMP0 = 0, A0 = 0;
    double T1 = 0, TEMP1 = 0, A1 = 0;

    bool operator==(const LINESTYPE&) const = default;
};
