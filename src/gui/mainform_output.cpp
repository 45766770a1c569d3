// Image export and printing: both paint the chart through its one painting routine.
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/io/imagename.h"
#include "core/model/state.h"
#include "core/workflow/messages.h"
#include "core/workflow/statefiles.h"
#include "gui/mainform.h"
#include "gui/platform.h"

namespace {

// A name is refused by the file system itself, not taken or unreachable: FAT and many
// network shares answer a ":" this way.
bool nameRefused(int error) { return error == EINVAL || error == EILSEQ; }

}  // namespace

void TmainForm::ImageClick()
{
    // An image never replaces a file: it is created under a new name, and where the name of
    // the next number is taken, the number after it is tried. Where ":" is refused the same
    // name is written with "-" in its place.
    const ClockTime now = platform.now();
    int number = paths_.IMAGENUM + 1;
    std::string name;
    int fd = -1;
    for (int tries = 0; tries < 10000; ++tries, ++number) {
        name = imageFileName(paths_.IMAGEDIRECTORY, paths_.BS, now, number);
        fd = platform.createNewFile(name);
        if (fd < 0 && nameRefused(-fd)) {
            const std::string dashed = imageFileName(paths_.IMAGEDIRECTORY, paths_.BS, now, number, '-');
            const int dashedFd = platform.createNewFile(dashed);
            // Where the dashed name cannot be made either, the first reason is reported.
            if (dashedFd >= 0 || dashedFd == -EEXIST) name = dashed, fd = dashedFd;
        }
        if (fd != -EEXIST) break;
    }
    // The number stays used even when the file cannot be written.
    paths_.IMAGENUM = number;
    std::string error;
    if (fd < 0) {
        error = std::strerror(-fd);
    } else if (Chart1->SaveToNewFile(fd, name, &error, 90, designGeometry(Chart1).size())) {
        RESULTOUT(msg::kImageSaved);
        return;
    }
    platform.message(this, msg::imageNotSaved(name, error));
}

void TmainForm::PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!platform.printDialog(this, printer)) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A printer that is not there leaves a PDF printer without a file behind.
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat &&
                            !printer.outputFileName().isEmpty();
        const QString where = toFile                          ? "into the file " + printer.outputFileName()
                              : printer.printerName().isEmpty() ? QString("on the default printer")
                                                                : "on the printer " + printer.printerName();
        platform.message(this, msg::printNotStarted(where.toStdString()));
        return;
    }
    // The chart covers the upper half of the page, from the left edge to half an inch
    // before the right edge; one line under it says what the page shows.
    const int D = printer.logicalDpiX() / 2;
    const QRect rect(0, 0, printer.width() - D, printer.height() / 2);
    try {
        // Laid out as the chart of the design, whatever the window's size.
        Chart1->Draw(painter, rect, true, designGeometry(Chart1).size());
        // 10 points high, given in the printer's dots (a font in points would be resolved
        // at the printer's resolution once more).
        QFont font("Sans");
        font.setPixelSize(std::max(1, printer.logicalDpiY() * 10 / 72));
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int lineHeight = painter.fontMetrics().height();
        const QRect line(0, rect.bottom() + 1 + lineHeight / 2, rect.width(), lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(printedPageLine(ev, platform.now())));
    } catch (...) {
        // The document is ended whatever happened while drawing.
    }
    painter.end();
}
