// Where the main window's design stands in its window, and a child window placed within
// that design at the same scale: what the child windows need of the main window's geometry.
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

class QWidget;
class DesignLayout;

// The main window's design: every control has its place in these 1191 x 804 pixels.
inline constexpr QSize kMainDesignSize{1191, 804};

// The layout factor of the main window `main`: the smaller of width / 1191 and height / 804.
double designFactor(const QWidget& main);
// The design's top left corner in `main`: the spare room is shared evenly on both sides.
QPointF designOrigin(const QWidget& main);
// Puts `window` at its `design` place (in the main window's design) on the screen, at the
// main window's layout factor, its controls laid out by `layout`.
void placeChildWindow(const QWidget& main, QWidget& window, const QRect& design, const DesignLayout& layout);
// Moves `window` left and up as far as it needs to lie on its screen's free area, never
// past that area's left or top edge: a child window larger than the main window's design
// (the series window) would otherwise reach beyond the screen's right edge.
void keepOnScreen(QWidget& window);
