// The name of an exported chart image.
#pragma once

#include <string>

struct ClockTime {
    int year, month, day, hour, minute;
};

// dir + bs + "2020_3_5:14_7_" + number + "_image.jpg": no leading zeros anywhere.
std::string imageFileName(const std::string& dir, const std::string& bs, const ClockTime& t,
                          int number);
