// The name of an exported chart image and the line under a printed chart.
#include "core/io/imagename.h"

#include <cstdio>

#include "core/model/numbers.h"
#include "core/model/state.h"

std::string imageFileName(const std::string& dir, const std::string& bs, const ClockTime& t,
                          int number, char timeSeparator)
{
    const auto n = [](int v) { return std::to_string(v); };
    return dir + bs + n(t.year) + "_" + n(t.month) + "_" + n(t.day) + timeSeparator +
           n(t.hour) + "_" + n(t.minute) + "_" + n(number) + "_image.jpg";
}

std::string printedPageLine(const ClockTime& date)
{
    // A drawn evaluation was read last; its file stores no sample mass.
    const bool drawn = !G.DRAWFILE.empty() && G.FILENAME1 == G.DRAWFILE;
    char day[32];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
    std::string line;
    const auto add = [&line](const std::string& part) {
        if (part.empty()) return;
        if (!line.empty()) line += " | ";
        line += part;
    };
    add(G.MEASFILE);
    add(G.IDENT11);
    if (G.FILELOADED && !drawn) add("sample mass " + NUMCONV(G.MASS1, 2) + " mg");
    add(day);
    return line;
}
