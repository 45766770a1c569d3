// The name of an exported chart image and the line under a printed chart.
#include "core/io/imagename.h"

#include <cstdio>

#include "core/model/numbers.h"

// Composes the name of an image file and the caption of a printed page from a ClockTime and the
// caller's strings, without touching the file system. The name uses plain numbers; the caption
// pads its date.
std::string imageFileName(const std::string& dir, const std::string& bs, const ClockTime& t,
                          int number, char timeSeparator)
{
    const auto n = [](int v) { return std::to_string(v); };
    return dir + bs + n(t.year) + "_" + n(t.month) + "_" + n(t.day) + timeSeparator +
           n(t.hour) + "_" + n(t.minute) + "_" + n(number) + "_image.jpg";
}

std::string printedPageLine(const ClockTime& date, const std::string& measFile,
                            const std::string& ident, std::optional<double> mass)
{
    char day[32];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
    std::string line;
    // The separator goes in just when the line already holds text, so an empty part leaves no
    // stray " | ".
    const auto add = [&line](const std::string& part) {
        if (part.empty()) return;
        if (!line.empty()) line += " | ";
        line += part;
    };
    add(measFile);
    add(ident);
    if (mass) add("sample mass " + NUMCONV(*mass, 2) + " mg");
    add(day);
    return line;
}
