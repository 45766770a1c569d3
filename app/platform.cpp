// The desktop's dialogs, clock, configuration folder and exit.
#include "app/platform.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStandardPaths>

std::optional<std::string> DesktopPlatform::chooseDirectory(QWidget* parent, const std::string& start,
                                                          const std::string& title)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title),
                                                          QString::fromStdString(start));
    // Cancelling the dialog gives an empty string, which becomes nullopt so that it can't pass for
    // a path.
    if (dir.isEmpty()) return std::nullopt;
    return dir.toStdString();
}

void DesktopPlatform::message(QWidget* parent, const std::string& text)
{
    // Modal: the call returns only once the user has closed the box.
    QMessageBox::information(parent, "Calorvex", QString::fromStdString(text));
}

bool DesktopPlatform::printDialog(QWidget* parent, QPrinter& printer)
{
    // The dialog works on the caller's printer itself, so accepted settings are already in it on
    // return.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

ClockTime DesktopPlatform::now()
{
    // The clock is read once; separate reads around midnight could pair the old date with the new
    // time.
    const QDateTime t = QDateTime::currentDateTime();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute()};
}

std::string DesktopPlatform::parameterFilePath()
{
    // ~/.config/Calorvex/Calorvex.dat with the application name set to Calorvex.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString() +
           "/Calorvex.dat";
}

std::string DesktopPlatform::examplesPath()
{
    // With the program in /usr/bin this gives /usr/share/calorvex/examples; the ".." is folded as
    // text, without checking that the folder exists.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/calorvex/examples")
        .toStdString();
}

// Only tells the event loop to end with this code, so control still returns to the caller.
void DesktopPlatform::exitProcess(int code) { QCoreApplication::exit(code); }
