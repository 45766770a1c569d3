// First-line recognition in both list modes and the header preview on arbitrary bytes.
#include "app/state.h"
#include "files/measfile.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    G.MEASUREFILES = true;
    G.DRAWFILES = false;
    const bool measurement = DSCFILE(path);
    G.MEASUREFILES = false;
    G.DRAWFILES = true;
    const bool saved = DSCFILE(path);
    if (measurement && saved) __builtin_trap();  // one first line cannot be both
    const auto lines = memoLines(path);
    (void)lines;
    return 0;
}
