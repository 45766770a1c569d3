// The name of an exported chart image.
#include "output/imagename.h"

// Nothing is inserted between dir, bs and the year, so callers supply any separator: "out" and "/"
// begin "out/2020_".
std::string imageFileName(const std::string& dir, const std::string& bs, const ClockTime& t,
                          int number)
{
    const auto n = [](int v) { return std::to_string(v); };
    return dir + bs + n(t.year) + "_" + n(t.month) + "_" + n(t.day) + ":" + n(t.hour) + "_" +
           n(t.minute) + "_" + n(number) + "_image.jpg";
}
