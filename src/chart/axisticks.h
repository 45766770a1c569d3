// Where a labelled axis puts its marks: round values (1, 2 or 5 times a power of ten)
// spaced so their labels do not touch and at most kMaxTickSpacingPx apart.
#pragma once

#include <QFontMetricsF>
#include <QString>

#include <vector>

namespace chart {

constexpr double kMaxTickSpacingPx = 200;

struct Tick {
    double value;   // the labelled value v
    double c;       // its chart coordinate, v * Scale + Offset, within 0..1
    QString label;
};

// Marks of an axis whose chart range 0..1 is `lengthPx` pixels long and labels the chart
// coordinate c with v, c = v * scale + offset. `horizontal` axes need room for the label
// widths between marks, vertical ones for the label height. No marks when the map is not
// usable (zero or non-finite scale, non-finite offset) or the range too fine to label (its
// marks would lie more than 1e15 steps from zero). Labels carry `decimalPoint` in place
// of ".". At most 10,000 marks; the count is bounded whatever the map.
std::vector<Tick> axisTicks(double scale, double offset, double lengthPx, bool horizontal,
                            const QFontMetricsF& metrics,
                            const QString& decimalPoint = QStringLiteral("."));

}  // namespace chart
