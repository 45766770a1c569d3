// libFuzzer target: convertExport on arbitrary bytes, with and without the options that
// fix the layout, and again with the options it found (which must give the same file), and importExport as a whole (the export read from a file as a stream,
// the station file written into a folder) with options picked by the input's first byte.
// A refusal must leave no station text and no file; a conversion must be a station file
// the measurement reader takes whole (count line, at most 20,000 rows of 5 numbers), and
// the file written must hold exactly that text.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/importer.h"
#include "fuzzfile.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void check(const ImportResult& r)
{
    for (const std::string& o : r.missingOptions)
        if (o.size() < 3 || o.compare(0, 2, "--") != 0) fail("a missing option that is no option");
    if (r.exitCode != 0) {
        if (r.exitCode != 1 && r.exitCode != 2) fail("exit code other than 0, 1, 2");
        if (!r.station.empty() || r.message.empty()) fail("a refusal with station text or without message");
        return;
    }
    if (!r.missingOptions.empty()) fail("a conversion that names missing options");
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

// The folder the whole import writes into, one per process, emptied after every input
// and removed at the end.
struct OutputFolder {
    std::string path = fuzzPath() + ".out";
    OutputFolder() { ::mkdir(path.c_str(), 0700); }
    ~OutputFolder() { ::rmdir(path.c_str()); }
};

const std::string& outputFolder()
{
    static const OutputFolder folder;
    return folder.path;
}

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// Options for the whole import, from one byte: units, line ends, encoding, thinning.
ImportOptions optionsFrom(uint8_t b)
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

void checkWholeImport(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    const std::string& dir = outputFolder();
    const ImportResult r = importExport(path, dir, true, optionsFrom(size ? data[0] : 0));
    check(r);
    std::vector<std::string> left = entries(dir);
    if (r.exitCode != 0) {
        if (!left.empty()) fail("a refused import left a file behind");
        return;
    }
    if (left.size() != 1) fail("an import wrote other than one file");
    const std::string written = dir + "/" + left[0];
    std::ifstream in(written, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str() != r.station) fail("the file written is not the station text");
    ::unlink(written.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ImportResult found = convertExport(bytes, "fuzz.txt", {});
    check(found);
    // What the importer found, given back as options, imports the same way.
    if (found.exitCode == 0 && convertExport(bytes, "fuzz.txt", found.guessed).station != found.station)
        fail("the options found give another station file");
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
    checkWholeImport(data, size);
    return 0;
}
