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
#include "importchecks.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void check(const ImportResult& r)
{
    if (const char* broken = importchecks::resultBroken(r)) fail(broken);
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

void checkWholeImport(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    const std::string& dir = outputFolder();
    const ImportResult r = importExport(path, dir, true, importchecks::optionsFrom(size ? data[0] : 0));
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
    if (const char* broken = importchecks::conversionBroken(bytes)) fail(broken);
    checkWholeImport(data, size);
    return 0;
}
