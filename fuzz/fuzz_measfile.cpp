// The measurement reader on arbitrary bytes: it must never write beyond its columns (row 0
// of every column is a sentinel: a write past the end of one column lands there, where
// AddressSanitizer cannot see it), the count it reports always fits them, every row it
// reports read holds finite numbers, and a refused count changes nothing.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/state.h"
#include "files/measfile.h"
#include "fuzzfile.h"

namespace {

constexpr double kSentinel = -7.25e-300;

X_VECTOR* const kColumns[] = {&G.T1, &G.A1, &G.A2, &G.TEMP1, &G.TEMP2, &G.TEMPF, &G.BA, &G.BY};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    for (X_VECTOR* column : kColumns) (*column)[0] = kSentinel;
    double mass = 0;
    std::string ident = "-", info = "-";
    int32_t count = -7;
    const ReadResult r = READDATA(path, mass, ident, info, count);
    for (X_VECTOR* column : kColumns)
        if ((*column)[0] != kSentinel) std::abort();
    if (r == ReadResult::CountOutOfRange) {
        if (count != -7 || mass != 0 || ident != "-" || info != "-") std::abort();
        return 0;
    }
    if (count < 0 || count > kCapacity) std::abort();
    if (info.compare(0, 5, "From ") != 0) std::abort();
    for (int32_t k = 1; k <= count; ++k)
        for (const X_VECTOR* column : {&G.T1, &G.A1, &G.TEMP1, &G.TEMP2, &G.TEMPF})
            if (!std::isfinite((*column)[k])) std::abort();
    return 0;
}
