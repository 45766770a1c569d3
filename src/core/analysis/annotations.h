// Appending to the annotation tables: ticks, caption groups and their message line, for
// every result. Qt-free; works on the tables and columns it is given.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/evaluation.h"

// NUMCONV(temp, 2) + " " + unit (TEMPUNIT), and NUMCONV(t, 2) + " s", as every result
// writes them.
std::string temperatureCaption(const std::string& unit, double temp);
std::string timeCaption(double t);

// A tick on row `row`.
void appendTick(AnnotationTables& tables, int32_t row);
// A new caption group, every caption unplaced; returns it for filling.
TEXTSTYPE& appendCaptionGroup(AnnotationTables& tables);
// Caption k of `group`, unplaced.
void fillCaption(TEXTSTYPE& group, int k, std::string head, std::string str, int32_t row,
                 double y);
// HEAD[k] + STR[k] + " " for k = 1..4: the message line of a group.
std::string captionLine(const TEXTSTYPE& group);
// A segment from (t0, temp0, a0) to (t1, temp1, a1).
void appendSegment(AnnotationTables& tables, double t0, double temp0, double a0, double t1, double temp1, double a1);

// The two ticks and the four captions of a peak area `summ` over rows i1 <= i2, as the
// Area evaluation stores them; returns its message line.
std::string appendAreaResult(const RunColumns& run, AnnotationTables& tables, int32_t i1,
                             int32_t i2, double summ);
