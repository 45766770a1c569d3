// What identifies the chart outside the program: the name of an exported image and the
// line printed under the chart on paper.
#pragma once

#include <optional>
#include <string>

struct ClockTime {
    int year, month, day, hour, minute;
};

// dir + bs + "2020_3_5:14_7_" + number + "_image.jpg": no leading zeros anywhere. File
// systems that refuse ":" (FAT, many network shares) get the same name with `timeSeparator`
// "-" in its place.
std::string imageFileName(const std::string& dir, const std::string& bs, const ClockTime& t,
                          int number, char timeSeparator = ':');

// The line under a printed chart: the measurement file, the identification line, the
// sample mass (none after Draw: a saved evaluation holds no mass) and the date,
// "indium.dat | Indium 5.21 mg | sample mass 5.21 mg | 2020-03-05". Empty parts are left out.
std::string printedPageLine(const ClockTime& date, const std::string& measFile,
                            const std::string& ident, std::optional<double> mass);
