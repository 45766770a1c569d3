// What the readers of outside files promise on any bytes at all, checked after one call.
// Shared by the fuzz targets and by the test that replays the kept corpus. Each check
// returns nullptr when the promise holds, or what was broken.
//
// Row 0 of every column and element 0 of every annotation table are never written (rows
// and tables count from 1). They carry a sentinel during the call: a write past the end of
// the member before lands there, inside the shared state, where AddressSanitizer cannot
// see it.
#pragma once

#include <cmath>
#include <string>

#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "evalstate.h"

namespace readerchecks {

constexpr double kSentinel = -7.25e-300;
constexpr int32_t kRowSentinel = -77;

inline X_VECTOR* const kColumns[] = {&ev.T1,    &ev.A1,    &ev.A2, &ev.TEMP1,
                                     &ev.TEMP2, &ev.TEMPF, &ev.BA, &ev.BY};

inline void setSentinels()
{
    for (X_VECTOR* column : kColumns) (*column)[0] = kSentinel;
    ev.MARKERS[0] = kRowSentinel;
    ev.LINES[0].T0 = kSentinel;
    ev.TEXTS[0].INDEX[0] = kRowSentinel;
}

inline const char* sentinelsBroken()
{
    for (X_VECTOR* column : kColumns)
        if ((*column)[0] != kSentinel) return "row 0 of a column was written";
    if (ev.MARKERS[0] != kRowSentinel || ev.LINES[0].T0 != kSentinel ||
        ev.TEXTS[0].INDEX[0] != kRowSentinel)
        return "element 0 of an annotation table was written";
    return nullptr;
}

// READDATA: a refused file (count out of range, a line that cannot be read) changes
// nothing, neither the header values nor row 1; otherwise the count fits the columns, the
// info text has its form, and every row read holds finite numbers.
inline const char* measurementReader(const std::string& path)
{
    setSentinels();
    for (X_VECTOR* column : {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2, &ev.TEMPF}) (*column)[1] = kSentinel;
    double mass = 0;
    std::string ident = "-", info = "-";
    int32_t count = -7;
    ReadDetails details;
    const ReadResult r = READDATA(ev, path, mass, ident, info, count, &details);
    if (const char* broken = sentinelsBroken()) return broken;
    if (r != ReadResult::Read) {
        if (count != -7 || mass != 0 || ident != "-" || info != "-")
            return "a refused file changed the header values";
        for (const X_VECTOR* column : {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2, &ev.TEMPF})
            if ((*column)[1] != kSentinel) return "a refused file changed a row";
        const bool lineFits = details.line == 0 || details.line >= 9;
        if (r == ReadResult::Unreadable && !lineFits)
            return "a refused file names a line before the count";
        return nullptr;
    }
    if (count < 0 || count > kCapacity) return "the count does not fit the columns";
    if (info.compare(0, 5, "From ") != 0) return "the info text does not start with From";
    if (!std::isfinite(mass)) return "the mass is not finite";
    for (int32_t k = 1; k <= count; ++k)
        for (const X_VECTOR* column : {&ev.T1, &ev.A1, &ev.TEMP1, &ev.TEMP2, &ev.TEMPF})
            if (!std::isfinite((*column)[k])) return "a row holds a value that is not finite";
    return nullptr;
}

// DSCFILE in both modes and the header preview: one first line cannot be both kinds.
inline const char* firstLine(const std::string& path)
{
    const bool measurement = DSCFILE(path, FileKinds{true, false});
    const bool saved = DSCFILE(path, FileKinds{false, true});
    if (measurement && saved) return "a first line is recognised as both kinds";
    for (const std::string& line : memoLines(path))
        if (line.find('\n') != std::string::npos) return "a preview line holds a line break";
    return nullptr;
}

// readSavedFile: every count fits its table, every row of a mark or caption fits the
// columns.
inline const char* savedReader(const std::string& path)
{
    setSentinels();
    readSavedFile(ev, path);
    if (const char* broken = sentinelsBroken()) return broken;
    if (ev.DATANUM1 < 0 || ev.DATANUM1 > kCapacity) return "the row count does not fit";
    if (ev.MARKERSP < 0 || ev.MARKERSP > kTableSize) return "the mark count does not fit";
    if (ev.LINESP < 0 || ev.LINESP > kTableSize) return "the segment count does not fit";
    if (ev.TEXTSP < 0 || ev.TEXTSP > kTableSize) return "the caption count does not fit";
    for (int32_t i = 1; i <= ev.MARKERSP; ++i)
        if (ev.MARKERS[i] < 0 || ev.MARKERS[i] > kCapacity) return "a mark's row does not fit";
    for (int32_t i = 1; i <= ev.TEXTSP; ++i)
        for (int j = 1; j <= 4; ++j)
            if (ev.TEXTS[i].INDEX[j] < 0 || ev.TEXTS[i].INDEX[j] > kCapacity)
                return "a caption's row does not fit";
    return nullptr;
}

}  // namespace readerchecks
