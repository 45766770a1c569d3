// A workflow host for the core tests that run the workflow as a user does: it says nothing
// and counts the message boxes, which such a run expects none of.
#pragma once

#include <cstdint>
#include <string>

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
