// Workflow hosts for the core tests that run the workflow as a user does: they say nothing,
// and count the message boxes (which such a run expects none of) or keep their texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/workflow/workflow.h"

class QuietHost : public WorkflowHost {
public:
    int boxes = 0;
    void RESULTOUT(const std::string&) override {}
    void messageBox(const std::string&) override { ++boxes; }
    void captionPlaced(int32_t, int32_t) override {}
    void hidePlacedCaptions() override {}
    void focusChart() override {}
};

// The same, keeping each message box's text.
class RecordingHost : public WorkflowHost {
public:
    std::vector<std::string> boxes;
    void RESULTOUT(const std::string&) override {}
    void messageBox(const std::string& text) override { boxes.push_back(text); }
    void captionPlaced(int32_t, int32_t) override {}
    void hidePlacedCaptions() override {}
    void focusChart() override {}
};
