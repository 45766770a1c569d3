// libFuzzer target: convertExport on arbitrary bytes, with and without the options that
// fix the layout. A refusal must leave no station text; a conversion must be a station
// file the measurement reader takes whole (count line, at most 20,000 rows of 5 numbers).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/importer.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void check(const ImportResult& r)
{
    if (r.exitCode != 0) {
        if (r.exitCode != 1 && r.exitCode != 2) fail("exit code other than 0, 1, 2");
        if (!r.station.empty() || r.message.empty()) fail("a refusal with station text or without message");
        return;
    }
    if (r.rows < 1 || r.rows > 20000) fail("rows outside 1..20000");
    std::string_view s = r.station;
    int line = 0;
    while (!s.empty()) {
        const std::size_t end = s.find('\n');
        if (end == std::string_view::npos) fail("station text without final line break");
        const std::string_view l = s.substr(0, end);
        s.remove_prefix(end + 1);
        ++line;
        if (line == 1 && l != "DTA measure") fail("first line");
        if (line == 9 && l != "Number of points = " + std::to_string(r.rows)) fail("count line");
        if (line <= 10) continue;
        const char* p = l.data();
        const char* last = p + l.size();
        for (int k = 0; k < 5; ++k) {
            double v = 0;
            if (k > 0) {
                if (p == last || *p != ' ') fail("row separator");
                ++p;
            }
            const auto res = std::from_chars(p, last, v);
            if (res.ec != std::errc()) fail("row value that is no number");
            p = res.ptr;
        }
        if (p != last) fail("text after the fifth value");
    }
    if (line != 10 + r.rows) fail("row count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(convertExport(bytes, "fuzz.txt", {}));
    ImportOptions o;
    o.mass = "1";
    o.delimiter = ';';
    o.decimal = ',';
    o.headerLines = 1;
    o.timeColumn = "1";
    o.sampleColumn = "2";
    o.signalColumn = "3";
    o.every = 3;
    check(convertExport(bytes, "fuzz.txt", o));
    return 0;
}
