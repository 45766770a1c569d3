// libFuzzer target: readerchecks::measurementReader on arbitrary bytes; a broken promise aborts.
#include <cstdio>
#include <cstdlib>

#include "fuzzfile.h"
#include "readerchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* broken = readerchecks::measurementReader(writeFuzzInput(data, size))) {
        std::fprintf(stderr, "broken promise: %s\n", broken);
        std::abort();
    }
    return 0;
}
