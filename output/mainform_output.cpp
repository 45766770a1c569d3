// Image export and printing: both paint the chart through its one painting routine.
#include <QPainter>
#include <QPrinter>

#include "app/mainform.h"
#include "app/platform.h"
#include "app/state.h"
#include "output/imagename.h"

void TmainForm::ImageClick()
{
    const std::string name =
        imageFileName(G.IMAGEDIRECTORY, G.BS, platform.now(), G.IMAGENUM + 1);
    // The number stays used even when the file cannot be written.
    G.IMAGENUM = G.IMAGENUM + 1;
    std::string error;
    // The image shows the chart at its design size, whatever the window's size.
    if (!Chart1->SaveToFile(name, &error, 90, designGeometry(Chart1).size())) {
        platform.message(this, "The image " + name + " could not be saved: " + error);
        return;
    }
    RESULTOUT("Image is saved");
}

void TmainForm::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!platform.printDialog(this, printer)) return;
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // The chart covers the upper half of the page, from the left edge to half an inch
    // before the right edge.
    const int D = printer.logicalDpiX() / 2;
    const QRect rect(0, 0, printer.width() - D, printer.height() / 2);
    try {
        // Laid out as the chart of the design, whatever the window's size.
        Chart1->Draw(painter, rect, true, designGeometry(Chart1).size());
    } catch (...) {
        // The document is ended whatever happened while drawing.
    }
    painter.end();
}
