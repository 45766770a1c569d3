// The desktop's dialogs, clock, configuration folder, exit and file creation.
#include "gui/platform.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>

#include "core/workflow/importflow.h"
#include "core/workflow/methodquestions.h"
#include "gui/importdialog.h"
#include "gui/methoddialog.h"

// Shows the desktop's dialogs, converts their texts between std::string and QString, and turns a
// cancel into nullopt, false, an empty list or Answer::Cancel. The base class's chooseFiles,
// askText, askImportOptions and askMethod answer as if cancelled, so a Platform that does not
// override them opens no dialog there. createNewFile has its working body in the base class, and
// DesktopPlatform inherits it.
std::optional<std::string> DesktopPlatform::chooseDirectory(QWidget* parent, const std::string& start,
                                                          const std::string& title)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title),
                                                          QString::fromStdString(start));
    if (dir.isEmpty()) return std::nullopt;
    return dir.toStdString();
}

std::vector<std::string> Platform::chooseFiles(QWidget*, const std::string&, const std::string&,
                                               const std::string&)
{
    return {};
}

std::vector<std::string> DesktopPlatform::chooseFiles(QWidget* parent, const std::string& start,
                                                      const std::string& title, const std::string& filter)
{
    std::vector<std::string> paths;
    for (const QString& f : QFileDialog::getOpenFileNames(parent, QString::fromStdString(title),
                                                          QString::fromStdString(start),
                                                          QString::fromStdString(filter)))
        paths.push_back(f.toStdString());
    return paths;
}

bool Platform::askImportOptions(QWidget*, ImportQuestion&) { return false; }
bool Platform::askMethod(QWidget*, MethodQuestion&) { return false; }

// The question is written to only after OK, so a cancel leaves the caller's fields as they were.
bool DesktopPlatform::askMethod(QWidget* parent, MethodQuestion& question)
{
    TMethodDialog dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.takeAnswers(question);
    return true;
}

bool DesktopPlatform::askImportOptions(QWidget* parent, ImportQuestion& question)
{
    TImportDialog dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.takeAnswers(question);
    return true;
}

std::optional<std::string> Platform::askText(QWidget*, const std::string&, const std::string&, const std::string&)
{
    return std::nullopt;
}

std::optional<std::string> DesktopPlatform::askText(QWidget* parent, const std::string& title,
                                                    const std::string& label, const std::string& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QString::fromStdString(title), QString::fromStdString(label),
                                               QLineEdit::Normal, QString::fromStdString(initial), &ok);
    // An empty text confirmed with OK is a valid answer; only ok tells it from a cancel, for which
    // getText returns an empty string too.
    if (!ok) return std::nullopt;
    return text.toStdString();
}

void DesktopPlatform::message(QWidget* parent, const std::string& text)
{
    QMessageBox::information(parent, "Calorvex", QString::fromStdString(text));
}

bool DesktopPlatform::question(QWidget* parent, const std::string& text)
{
    // Only a press of Yes gives true: Enter on the default button and closing the box both give
    // false.
    return QMessageBox::question(parent, "Calorvex", QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Platform::Answer DesktopPlatform::askToSave(QWidget* parent, const std::string& text)
{
    const auto b = QMessageBox::question(parent, "Calorvex", QString::fromStdString(text),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Cancel);
    // Whatever is neither Yes nor No becomes Cancel, so closing the box does not count as leave to
    // lose the work.
    return b == QMessageBox::Yes ? Answer::Yes : b == QMessageBox::No ? Answer::No : Answer::Cancel;
}

bool DesktopPlatform::printDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

ClockTime DesktopPlatform::now()
{
    // Date and time come from one reading, so a call around midnight cannot pair the old date with
    // the new hour.
    const QDateTime t = QDateTime::currentDateTime();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute()};
}

// writableLocation only names the folder and does not create it.
std::string DesktopPlatform::parameterFilePath()
{
    // ~/.config/Calorvex/Calorvex.dat with the application name set to Calorvex.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString() +
           "/Calorvex.dat";
}

std::string DesktopPlatform::examplesPath()
{
    // cleanPath works on the text alone: a program in /opt/x/bin gives
    // /opt/x/share/calorvex/examples, whether or not that exists.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/calorvex/examples")
        .toStdString();
}

// This only tells the event loop to end, so the call returns and the statements after it still
// run.
void DesktopPlatform::exitProcess(int code) { QCoreApplication::exit(code); }

int Platform::createNewFile(const std::string& path)
{
    // O_CREAT with O_EXCL makes the test for an existing file and the creation one step, so no
    // other program can create the name in between. The process's umask reduces the mode 0666.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The sign tells the two results apart, since descriptors start at 0 and errno values are
    // positive. The caller owns the descriptor and has to close it.
    return fd >= 0 ? fd : -errno;
}
