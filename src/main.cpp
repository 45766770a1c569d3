// Calorvex: evaluation of differential thermal analysis runs.
#include <QApplication>
#include <QIcon>

#include <csignal>
#include <iostream>

#include "cli/commandline.h"
#include "gui/baselineform.h"
#include "gui/loadform.h"
#include "gui/mainform.h"
#include "gui/platform.h"

int main(int argc, char* argv[])
{
    // A file-size limit makes a write fail with "file too large", which the writers
    // report, instead of ending the program with an evaluation unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    // `calorvex import`, `calorvex report`, help, --version and an unknown command's
    // refusal run without any window, before Qt is started, so they need no display.
    if (selectsCommand(argc, argv)) return runCommand(argc, argv, std::cout, std::cerr);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Calorvex");
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName("io.github.calorvex.Calorvex");
    QApplication::setWindowIcon(QIcon::fromTheme("calorvex"));
    DesktopPlatform platform;
    // The main window first: its creation runs the start-up with the directory dialog
    // before the other windows exist and before any window is shown.
    TmainForm main(platform);
    TLoadForm load(main);
    Tbaseline chooser(main);
    main.attachWindows(load, chooser);
    // The whole window on the screen, however small the screen or large its scaling.
    main.fitToScreen();
    main.show();
    return app.exec();
}
