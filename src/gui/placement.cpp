// The main window's design in its window, and its child windows placed within it.
#include "gui/placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "gui/widgets.h"

// Turns places in the main window's design into screen pixels: designFactor gives the scale,
// designOrigin the corner of the centred design, and placeChildWindow uses both. keepOnScreen then
// corrects the position, so it has to run after the placing.
double designFactor(const QWidget& main) { return DesignLayout::fitFactor(main.size(), kMainDesignSize); }

QPointF designOrigin(const QWidget& main)
{
    const double f = designFactor(main);
    // A main window of 1300 x 804 has factor 1, so the origin is ((1300 - 1191) / 2, 0) = (54.5,
    // 0).
    return QPointF((main.width() - kMainDesignSize.width() * f) / 2,
                   (main.height() - kMainDesignSize.height() * f) / 2);
}

void placeChildWindow(const QWidget& main, QWidget& window, const QRect& design, const DesignLayout& layout)
{
    const double f = designFactor(main);
    const QPointF at = designOrigin(main) + QPointF(design.topLeft()) * f;
    window.setFixedSize(static_cast<int>(std::lround(design.width() * f)),
                        static_cast<int>(std::lround(design.height() * f)));
    window.move(main.mapToGlobal(at.toPoint()));
    layout.apply(f, QPointF(0, 0));
}

void keepOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    // With free pixels 0 to 1919 and a frame from 1000 to 2099, min gives -180 and max(-180,
    // -1000) keeps it.
    const int dx = std::max(std::min(0, free.right() - frame.right()), free.left() - frame.left());
    const int dy = std::max(std::min(0, free.bottom() - frame.bottom()), free.top() - frame.top());
    if (dx != 0 || dy != 0) window.move(window.pos() + QPoint(dx, dy));
}
