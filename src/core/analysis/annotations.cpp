// Appending ticks, segments and caption groups to the annotation tables.
#include "core/analysis/annotations.h"

#include <utility>

#include "core/model/numbers.h"

std::string temperatureCaption(double temp) { return NUMCONV(temp, 2) + " " + G.TEMPUNIT; }
std::string timeCaption(double t) { return NUMCONV(t, 2) + " " + "s"; }

void appendTick(int32_t row)
{
    // The counter moves before the write, so afterwards it is the index of the newest tick; the
    // caption and segment tables grow the same way.
    G.MARKERSP += 1;
    G.MARKERS[G.MARKERSP] = row;
}

TEXTSTYPE& appendCaptionGroup()
{
    G.TEXTSP += 1;
    TEXTSTYPE& group = G.TEXTS[G.TEXTSP];
    // Clears whatever an earlier group left in this slot, so captions the caller does not fill
    // carry no old text.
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
    // Captions count from 1, and an unfilled one still adds its space.
    for (int k = 1; k <= 4; ++k) line += group.HEAD[k] + group.STR[k] + " ";
    return line;
}

void appendSegment(double t0, double temp0, double a0, double t1, double temp1, double a1)
{
    G.LINESP += 1;
    G.LINES[G.LINESP] = LINESTYPE{t0, temp0, a0, t1, temp1, a1};
}

std::string appendAreaResult(int32_t i1, int32_t i2, double summ)
{
    appendTick(i1);
    appendTick(i2);
    // Whole-number division rounds down: rows 10 and 15 give 12.
    const int32_t mid = (i1 + i2) / 2;
    TEXTSTYPE& group = appendCaptionGroup();
    fillCaption(group, 1, "From ", temperatureCaption(G.TEMP2[i1]), i1, G.A2[i1]);
    fillCaption(group, 2, "to ", temperatureCaption(G.TEMP2[i2]), i2, G.A2[i2]);
    // Captions 3 and 4 share the middle row but take their heights from A1 and A2, which keeps
    // them apart wherever the two columns differ.
    fillCaption(group, 3, "int dT/m=", NUMCONV(summ, 2) + areaPerMassUnit(G.DTUNIT), mid, G.A1[mid]);
    fillCaption(group, 4, "t=", timeCaption(G.T1[i2] - G.T1[i1]), mid, G.A2[mid]);
    return captionLine(group);
}
