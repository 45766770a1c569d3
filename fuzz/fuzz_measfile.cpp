// The measurement reader on arbitrary bytes: it must never write beyond its columns,
// and the count it reports always fits them.
#include <cstdlib>

#include "app/state.h"
#include "files/measfile.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    double mass = 0;
    std::string ident, info;
    int32_t count = -7;
    const ReadResult r = READDATA(path, mass, ident, info, count);
    if (r == ReadResult::Read && (count < 0 || count > kCapacity)) std::abort();
    return 0;
}
