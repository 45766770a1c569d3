// The saved-evaluation reader on arbitrary bytes: counts stay within their tables, and
// element 0 of every table and column (never written: the tables count from 1) keeps its
// sentinel, so that a write past the end of the member before it shows.
#include <cstdlib>

#include "app/state.h"
#include "files/savedfile.h"
#include "fuzzfile.h"

namespace {

constexpr double kSentinel = -7.25e-300;
constexpr int32_t kRowSentinel = -77;

X_VECTOR* const kColumns[] = {&G.A1, &G.A2, &G.TEMP1, &G.TEMP2, &G.TEMPF};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    for (X_VECTOR* column : kColumns) (*column)[0] = kSentinel;
    G.MARKERS[0] = kRowSentinel;
    G.LINES[0].T0 = kSentinel;
    G.TEXTS[0].INDEX[0] = kRowSentinel;
    readSavedFile(path);
    for (X_VECTOR* column : kColumns)
        if ((*column)[0] != kSentinel) std::abort();
    if (G.MARKERS[0] != kRowSentinel || G.LINES[0].T0 != kSentinel ||
        G.TEXTS[0].INDEX[0] != kRowSentinel)
        std::abort();
    if (G.DATANUM1 < 0 || G.DATANUM1 > kCapacity) std::abort();
    if (G.MARKERSP < 0 || G.MARKERSP > kTableSize) std::abort();
    if (G.LINESP < 0 || G.LINESP > kTableSize) std::abort();
    if (G.TEXTSP < 0 || G.TEXTSP > kTableSize) std::abort();
    for (int32_t i = 1; i <= G.MARKERSP; ++i)
        if (G.MARKERS[i] < 0 || G.MARKERS[i] > kCapacity) std::abort();
    for (int32_t i = 1; i <= G.TEXTSP; ++i)
        for (int j = 1; j <= 4; ++j)
            if (G.TEXTS[i].INDEX[j] < 0 || G.TEXTS[i].INDEX[j] > kCapacity) std::abort();
    return 0;
}
