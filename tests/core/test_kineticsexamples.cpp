// The examples' first-order reaction at 2, 5, 10 and 20 °C/min (E = 80 kJ/mol), evaluated
// as a user does it: each run loaded, a straight baseline over the whole run, Temp placed
// by keys on the peak, Save beside the measurement; then `calorvex kinetics` on the four
// measurement files finds the saved evaluations and gives E within 3 %.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "core/io/measfile.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/statefiles.h"
#include "core/workflow/workflow.h"
#include "peakrow.h"
#include "quiethost.h"
#include "testutil.h"
#include "evalstate.h"

namespace {

// Evaluates the measurement at `path` with the workflow and saves it beside it.
void evaluateAndSave(const std::string& path)
{
    Run run;
    ASSERT_EQ(readMeasurement(path, run), ReadResult::Read) << path;
    resetState();
    ev.XAXISPOINTER = 1;  // the time view: a typed marker value is a time
    QuietHost host;
    Workflow wf(host, &ev);
    wf.runLoaded(run);

    wf.baselineButton();
    wf.chooseStraight();
    ASSERT_TRUE(wf.markerToEnd(false));
    ASSERT_TRUE(wf.markerEnterKey());
    ASSERT_TRUE(wf.markerToEnd(true));
    ASSERT_TRUE(wf.markerEnterKey());
    wf.setBaseline();
    ASSERT_FALSE(ev.NOBASELINESET) << path;

    const int32_t peak = smoothedPeakRow(run);
    wf.tmaxButton();
    ASSERT_TRUE(wf.markerToValue(ev.T1[peak]));
    ASSERT_TRUE(wf.markerEnterKey());
    ASSERT_EQ(ev.TEXTSP, 1) << path;
    ASSERT_EQ(ev.MARKERS[1], peak) << path;

    ASSERT_TRUE(wf.saveAllowed());
    const std::filesystem::path saved =
        std::filesystem::path(path).parent_path() / savedFileName(std::filesystem::path(path).filename().string());
    ASSERT_TRUE(writeSavedFile(ev, saved.string()));
    EXPECT_EQ(host.boxes, 0);
}

double numberAfter(const std::string& text, const std::string& key, std::size_t& from)
{
    from = text.find(key, from);
    if (from == std::string::npos) return 0;
    from += key.size();
    return std::strtod(text.c_str() + from, nullptr);
}

TEST(KineticsExamples, FourEvaluatedRunsGiveTheModelsActivationEnergy)
{
    ScratchDir dir;
    std::vector<std::string> copies;
    for (const char* name : {"reaction_02Kmin.dat", "reaction_05Kmin.dat", "reaction_10Kmin.dat",
                             "reaction_20Kmin.dat"}) {
        std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, dir.file(name));
        copies.push_back(dir.file(name));
        evaluateAndSave(copies.back());
        if (HasFatalFailure()) return;
    }

    std::vector<const char*> argv = {"calorvex", "kinetics", "--json"};
    for (const auto& c : copies) argv.push_back(c.c_str());
    std::ostringstream out, err;
    const int code = runCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string json = out.str();
    std::size_t at = 0;
    const double rate2 = numberAfter(json, "\"rate_K_per_min\": ", at);
    EXPECT_NEAR(rate2, 2, 0.01) << json;
    at = json.find("\"kissinger\"");
    const double kissingerE = numberAfter(json, "\"E_kJ_per_mol\": ", at);
    const double e698E = numberAfter(json, "\"E_kJ_per_mol\": ", at);
    EXPECT_NEAR(kissingerE, 80, 0.03 * 80) << json;
    EXPECT_NEAR(e698E, 80, 0.03 * 80) << json;
}

}  // namespace
