// Appending ticks, segments and caption groups to the annotation tables.
#include "core/analysis/annotations.h"

#include <utility>

#include "core/model/numbers.h"

std::string temperatureCaption(const std::string& unit, double temp)
{
    return NUMCONV(temp, 2) + " " + unit;
}
std::string timeCaption(double t) { return NUMCONV(t, 2) + " " + "s"; }

void appendTick(AnnotationTables& tables, int32_t row)
{
    tables.MARKERSP += 1;
    tables.MARKERS[tables.MARKERSP] = row;
}

TEXTSTYPE& appendCaptionGroup(AnnotationTables& tables)
{
    tables.TEXTSP += 1;
    TEXTSTYPE& group = tables.TEXTS[tables.TEXTSP];
    group = TEXTSTYPE{};
    return group;
}

void fillCaption(TEXTSTYPE& group, int k, std::string head, std::string str, int32_t row,
                 double y)
{
    group.HEAD[k] = std::move(head);
    group.STR[k] = std::move(str);
    group.INDEX[k] = row;
    group.Y[k] = y;
    group.B[k] = false;
}

std::string captionLine(const TEXTSTYPE& group)
{
    std::string line;
    for (int k = 1; k <= 4; ++k) line += group.HEAD[k] + group.STR[k] + " ";
    return line;
}

void appendSegment(AnnotationTables& tables, double t0, double temp0, double a0, double t1,
                   double temp1, double a1)
{
    tables.LINESP += 1;
    tables.LINES[tables.LINESP] = LINESTYPE{t0, temp0, a0, t1, temp1, a1};
}

std::string appendAreaResult(const RunColumns& run, AnnotationTables& tables, int32_t i1,
                             int32_t i2, double summ)
{
    appendTick(tables, i1);
    appendTick(tables, i2);
    const int32_t mid = (i1 + i2) / 2;
    TEXTSTYPE& group = appendCaptionGroup(tables);
    const std::string& unit = tables.TEMPUNIT;
    fillCaption(group, 1, "From ", temperatureCaption(unit, run.TEMP2[i1]), i1, run.A2[i1]);
    fillCaption(group, 2, "to ", temperatureCaption(unit, run.TEMP2[i2]), i2, run.A2[i2]);
    fillCaption(group, 3, "int dT/m=", NUMCONV(summ, 2) + areaPerMassUnit(run.DTUNIT), mid,
                run.A1[mid]);
    fillCaption(group, 4, "t=", timeCaption(run.T1[i2] - run.T1[i1]), mid, run.A2[mid]);
    return captionLine(group);
}
