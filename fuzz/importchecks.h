// What the import promises on any bytes at all: a refusal with an exit code of 1 or 2, a
// message and no station text; a conversion whose station text the measurement reader
// takes whole, with no options named as missing, and which the options it found, given
// back, repeat byte for byte. Shared by fuzz_import and by the test that replays the kept
// corpus. Each check returns nullptr when the promise holds, or what was broken.
#pragma once

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/io/importer.h"

namespace importchecks {

inline const char* resultBroken(const ImportResult& r)
{
    for (const std::string& o : r.missingOptions)
        if (o.size() < 3 || o.compare(0, 2, "--") != 0) return "a missing option that is no option";
    if (r.exitCode != 0) {
        if (r.exitCode != 1 && r.exitCode != 2) return "exit code other than 0, 1, 2";
        if (!r.station.empty() || r.message.empty()) return "a refusal with station text or without message";
        return nullptr;
    }
    if (!r.missingOptions.empty()) return "a conversion that names missing options";
    if (r.rows < 1 || r.rows > 20000) return "rows outside 1..20000";
    std::string_view s = r.station;
    int line = 0;
    while (!s.empty()) {
        const std::size_t end = s.find('\n');
        if (end == std::string_view::npos) return "station text without final line break";
        const std::string_view l = s.substr(0, end);
        s.remove_prefix(end + 1);
        ++line;
        if (line == 1 && l != "DTA measure") return "first line";
        if (line == 9 && l != "Number of points = " + std::to_string(r.rows)) return "count line";
        if (line <= 10) continue;
        const char* p = l.data();
        const char* last = p + l.size();
        for (int k = 0; k < 5; ++k) {
            double v = 0;
            if (k > 0) {
                if (p == last || *p != ' ') return "row separator";
                ++p;
            }
            const auto res = std::from_chars(p, last, v);
            if (res.ec != std::errc()) return "row value that is no number";
            p = res.ptr;
        }
        if (p != last) return "text after the fifth value";
    }
    if (line != 10 + r.rows) return "row count";
    return nullptr;
}

// Options for the whole import, from one byte: units, line ends, encoding, thinning.
inline ImportOptions optionsFrom(uint8_t b)
{
    ImportOptions o;
    o.timeUnit = static_cast<TimeUnit>(b % 5);
    o.temperatureUnit = static_cast<TemperatureUnit>((b / 5) % 4);
    o.signalUnit = static_cast<SignalUnit>((b / 20) % 8);
    if (b & 0x80) o.lineBreak = LineBreak::LF;
    if ((b & 0x60) == 0x60) o.encoding = TextEncoding::Windows1252;
    if (b % 7 == 0) o.mass = "2.5";
    if (b % 11 == 0) o.every = 2;
    return o;
}

// The conversion of `bytes` as found, again with the options it found, and with options
// that fix the layout, the columns and the thinning, and with those the input's first
// byte picks (as the whole import takes them in fuzz_import).
inline const char* conversionBroken(std::string_view bytes)
{
    const ImportResult found = convertExport(bytes, "fuzz.txt", {});
    if (const char* broken = resultBroken(found)) return broken;
    if (found.exitCode == 0 && convertExport(bytes, "fuzz.txt", found.guessed).station != found.station)
        return "the options found give another station file";
    ImportOptions o;
    o.mass = "1";
    o.delimiter = ';';
    o.decimal = ',';
    o.headerLines = 1;
    o.timeColumn = "1";
    o.sampleColumn = "2";
    o.signalColumn = "3";
    o.every = 3;
    if (const char* broken = resultBroken(convertExport(bytes, "fuzz.txt", o))) return broken;
    return resultBroken(convertExport(bytes, "fuzz.txt", optionsFrom(bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]))));
}

inline const char* importConversion(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return conversionBroken(bytes.str());
}

}  // namespace importchecks
