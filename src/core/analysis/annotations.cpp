// Appending ticks, segments and results to the annotation tables.
#include "core/analysis/annotations.h"

#include <utility>

#include "core/analysis/resultcodec.h"
#include "core/analysis/results.h"

void appendTick(AnnotationTables& tables, int32_t row)
{
    tables.MARKERSP += 1;
    tables.MARKERS[tables.MARKERSP] = row;
}

void appendSegment(AnnotationTables& tables, double t0, double temp0, double a0, double t1,
                   double temp1, double a1)
{
    tables.LINESP += 1;
    tables.LINES[tables.LINESP] = LINESTYPE{t0, temp0, a0, t1, temp1, a1};
}

Result resultOf(ResultKind kind)
{
    Result r;
    r.kind = kind;
    return r;
}

void hang(Result& result, int k, int32_t row, double y)
{
    result.captions.INDEX[k] = row;
    result.captions.Y[k] = y;
    result.captions.B[k] = false;
}

std::string appendResult(AnnotationTables& tables, DtUnit signal, Result result)
{
    for (const int32_t row : result.marks) appendTick(tables, row);
    result.captions = encodeCaptions(result, CaptionUnits{tables.TEMPUNIT, signal});
    result.captionCount = result.captions.STR[3].empty() && result.captions.STR[4].empty() ? 2 : 4;
    tables.TEXTSP += 1;
    tables.TEXTS[tables.TEXTSP] = result.captions;
    std::string line = messageLine(result);
    tables.results.push_back(std::move(result));
    return line;
}

std::string appendAreaResult(const RunColumns& run, AnnotationTables& tables, int32_t i1,
                             int32_t i2, double summ, ResultKind kind)
{
    const int32_t mid = (i1 + i2) / 2;
    Result area = resultOf(kind);
    area.value = summ;
    area.temperatures = {run.TEMP2[i1], run.TEMP2[i2], Result::kUnknown};
    area.time = run.T1[i2] - run.T1[i1];
    area.row = mid;
    // The peak row is looked for only where it is needed (a calibrated value, a report):
    // an area is taken on every drag of a key step and must stay as cheap as its sum.
    area.marks = {i1, i2};
    hang(area, 1, i1, run.A2[i1]);
    hang(area, 2, i2, run.A2[i2]);
    hang(area, 3, mid, run.A1[mid]);
    hang(area, 4, mid, run.A2[mid]);
    return appendResult(tables, run.DTUNIT, std::move(area));
}
