// The saved-evaluation reader on arbitrary bytes: counts stay within their tables.
#include "app/state.h"
#include "files/savedfile.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size);
    readSavedFile(path);
    if (G.DATANUM1 < 0 || G.DATANUM1 > kCapacity) __builtin_trap();
    if (G.MARKERSP < 0 || G.MARKERSP > kTableSize) __builtin_trap();
    if (G.LINESP < 0 || G.LINESP > kTableSize) __builtin_trap();
    if (G.TEXTSP < 0 || G.TEXTSP > kTableSize) __builtin_trap();
    return 0;
}
