// Appending to the annotation tables: ticks, segments and results, whose caption groups
// the codec makes from their numbers. Qt-free; works on the tables and columns it is given.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/evaluation.h"

// A tick on row `row`.
void appendTick(AnnotationTables& tables, int32_t row);
// A segment from (t0, temp0, a0) to (t1, temp1, a1).
void appendSegment(AnnotationTables& tables, double t0, double temp0, double a0, double t1, double temp1, double a1);

// A result of `kind`, with caption k (1..4) of its group to hang at `row` and height `y`
// (units of the dT curve), unplaced, as hang() sets them.
Result resultOf(ResultKind kind);
void hang(Result& result, int k, int32_t row, double y);

// Stores `result`: a tick on each of its marks, its caption group as the codec makes it
// from its numbers (temperatures in the tables' TEMPUNIT, the signal in `signal`) and the
// result itself in `tables.results`; returns its message line.
std::string appendResult(AnnotationTables& tables, DtUnit signal, Result result);

// The peak area `summ` over rows i1 <= i2 (or a part of a split area, `kind`), as the Area
// evaluation stores it: two ticks and four captions; returns its message line.
std::string appendAreaResult(const RunColumns& run, AnnotationTables& tables, int32_t i1,
                             int32_t i2, double summ, ResultKind kind = ResultKind::Area);
