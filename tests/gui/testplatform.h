// A Platform that tests answer: queued directory answers, recorded messages, a fixed
// clock, a chosen parameter file and an observed exit. Also builds the three windows.
#pragma once

#include <QPrinter>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mainform.h"
#include "app/widgets.h"
#include "app/platform.h"
#include "app/state.h"
#include "baseline/baselineform.h"
#include "files/loadform.h"

class TestPlatform : public Platform {
public:
    std::deque<std::optional<std::string>> directoryAnswers;  // nullopt = cancel
    std::vector<std::string> directoryStarts;
    std::vector<std::string> messages;
    bool printAnswer = false;
    std::function<void(QPrinter&)> preparePrinter;  // e.g. set a PDF output file
    int printDialogs = 0;
    ClockTime clock{2020, 3, 5, 14, 7};
    std::string paramFile = "/nonexistent-dir/Calorvex.dat";
    std::optional<int> exitCode;

    std::optional<std::string> chooseDirectory(QWidget*, const std::string& start) override
    {
        directoryStarts.push_back(start);
        if (directoryAnswers.empty()) return std::nullopt;
        auto a = directoryAnswers.front();
        directoryAnswers.pop_front();
        return a;
    }
    void message(QWidget*, const std::string& text) override { messages.push_back(text); }
    bool printDialog(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        if (printAnswer && preparePrinter) preparePrinter(printer);
        return printAnswer;
    }
    ClockTime now() override { return clock; }
    std::string parameterFilePath() override { return paramFile; }
    void exitProcess(int code) override { exitCode = code; }
};

// The three windows of the program, created in the program's order on a fresh state.
struct Windows {
    TestPlatform platform;
    std::unique_ptr<TmainForm> main;
    std::unique_ptr<TLoadForm> load;
    std::unique_ptr<Tbaseline> chooser;

    explicit Windows(std::optional<std::string> startDirectory = std::nullopt)
    {
        resetSharedState();
        platform.directoryAnswers.push_back(startDirectory);
        main = std::make_unique<TmainForm>(platform);
        load = std::make_unique<TLoadForm>(*main);
        chooser = std::make_unique<Tbaseline>(*main);
        main->LoadForm = load.get();
        main->baseline = chooser.get();
    }
};
