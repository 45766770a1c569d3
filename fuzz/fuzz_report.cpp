// libFuzzer target: the report (reportSavedFile, then CSV guarded and raw, and JSON) on
// arbitrary bytes as a saved file, and again under a name made of the input's last bytes;
// a broken promise of reportchecks aborts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzzfile.h"
#include "reportchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view name = bytes.substr(size - std::min<size_t>(size, 32));
    if (const char* broken = reportchecks::savedReport(writeFuzzInput(data, size), name)) {
        std::fprintf(stderr, "broken promise: %s\n", broken);
        std::abort();
    }
    return 0;
}
