// Every text the windows show in the message line and in message boxes, in one place: the
// prompts of the steps, the refusals, and what a load, Save, Draw, Image and Print report.
// The command line's texts stay with its commands (src/cli), the import's with its
// refusals (core/io/import), and the word on a sample mass that differs from the header's
// with the reader that judges it (core/io/measfile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace msg {

// The prompts of the marker steps.
inline constexpr const char* kLowerLimitPrompt = "Set lower limit by dragging the line";
inline constexpr const char* kUpperLimitPrompt = "Set upper limit by dragging the line";
inline constexpr const char* kLowerBaselinePrompt = "Set lower baseline point by dragging the line";
inline constexpr const char* kUpperBaselinePrompt = "Set upper baseline point by dragging the line";
inline constexpr const char* kPressSet = "Press \"set\" to set the baseline";
inline constexpr const char* kTextOutPrompt = "Dragg text and press \"set\" or \"Esc\"";
inline constexpr const char* kLowerIntegrationPrompt = "Set lower integration point by dragging the line";
inline constexpr const char* kUpperIntegrationPrompt = "Set upper integration point by dragging the line";
inline constexpr const char* kLowerFittingPrompt = "Set lower fitting point by dragging the line";
inline constexpr const char* kUpperFittingPrompt = "Set upper fitting point by dragging the line";
inline constexpr const char* kTmaxPrompt = "Set T_max by dragging the line";

// What the message line and the message boxes say when a press is refused.
inline constexpr const char* kFinishBaseline =
    "Set or Esc the baseline first";
inline constexpr const char* kFinishTextOut =
    "Text Out is running: place its captions with Set, or end it with the Esc key";
inline constexpr const char* kFinishMarkerStep =
    "Place the marker or press the Esc key first";
inline constexpr const char* kChooseKind =
    "Choose a straight or a curved baseline in the baseline window; closing it or the "
    "Esc key cancels";
inline constexpr const char* kBaselineSubtracted =
    "The baseline has been subtracted: load the measurement again to set another baseline";
inline constexpr const char* kDifferenceDone = "The baseline has already been subtracted";
// Set before both points were taken: the point still to place, by mouse or keys.
inline constexpr const char* kSetNeedsPoint1 =
    "Place marker 1 on the lower baseline point first (drag it, or arrow keys and Enter)";
inline constexpr const char* kSetNeedsPoint2 =
    "Place marker 2 on the upper baseline point first (drag it, or arrow keys and Enter)";
inline constexpr const char* kOneRow =
    "Both baseline points lie on one row: drag marker 2 to another row";
inline constexpr const char* kCurveTooShort =
    "A curved baseline needs its points at least four rows apart: drag marker 2 further";
inline constexpr const char* kBendCurve =
    "Drag a handle, or move the red one by the arrow keys (Tab: the next one); "
    "press \"set\" to set the baseline";
inline constexpr const char* kNoResults = "There are no results to place";
inline constexpr const char* kNoBaseline = "Baseline was not selected";
inline constexpr const char* kTablesFull =
    "The result tables are full: no further result can be stored for this measurement";
inline constexpr const char* kNoTangent =
    "The marked stretch holds too few points for a tangent: place the markers further apart";
inline constexpr const char* kFlat =
    "The marked stretch is level: its tangent never meets the baseline";
inline constexpr const char* kMassZero =
    "The sample mass is 0: the difference cannot be formed";

// Undo and redo.
inline constexpr const char* kUndone = "Undone: ";
inline constexpr const char* kRedone = "Redone: ";
inline constexpr const char* kNothingToUndo = "Nothing to undo";
inline constexpr const char* kNothingToRedo = "Nothing to redo";

// The buttons under the chart and the start.
inline constexpr const char* kTemperatureAxisInTimeViewOnly =
    "The temperature axis is labelled in the time view only";
inline constexpr const char* kLoadNewFile = "Load new file";

// A load, a Draw and Save.
std::string notLoadedCount(const std::string& path, int32_t capacity);
std::string notLoadedLine(const std::string& path, int32_t line);  // line 0: not opened
std::string damagedFrom(const std::string& path, int32_t line);
std::string saved(const std::string& path);
std::string notSaved(const std::string& path, const std::string& reason);
std::string discardQuestion(const std::string& measurement);

// Import: the file chooser, the dialog for what an export lacks, and a name taken.
inline constexpr const char* kImportChooserTitle = "Import an instrument's export";
inline constexpr const char* kImportFilter = "All files (*)";
inline constexpr const char* kOneExportAtATime = "Import one export at a time";
std::string importDialogTitle(const std::string& exportName);
// What the import dialog calls the option it asks for: "Sample mass [mg]" for "--mass".
std::string importFieldLabel(const std::string& option);
std::string replaceImported(const std::string& stationName);

// Image and Print.
inline constexpr const char* kImageSaved = "Image is saved";
std::string imageNotSaved(const std::string& name, const std::string& error);
std::string printNotStarted(const std::string& where);

// The calibration window.
inline constexpr const char* kCalibrationNoName = "Give the calibration a name before saving it";
std::string calibrationInForce(const std::string& name);  // the message line after Use
std::string calibrationMemoLine(const std::string& name, const std::string& date);
inline constexpr const char* kNoCalibration = "No calibration: results are shown as measured";
std::string calibrationReplaceQuestion(const std::string& path);
// Asked at Quit when the calibration window holds points not saved since they changed.
std::string calibrationUnsavedQuestion(const std::string& name);
// Save of points that give no fit (`why`, as the fit says).
std::string calibrationWithoutFit(const std::string& name, const std::string& why);
std::string calibrationNotSaved(const std::string& path, const std::string& reason);
std::string calibrationNotRead(const std::string& path, const std::string& reason);
std::string calibrationPointRefused(const std::string& source, const std::string& reason);
std::string calibrationMetalAssumed(const std::string& source);
std::string calibrationOtherSignal(const std::string& source, const std::string& unit,
                                   const std::string& others);

// Save recipe and Apply recipe, in the main window and the series window.
inline constexpr const char* kRecipeNameTitle = "Save recipe";
inline constexpr const char* kRecipeNameLabel =
    "Recipe name (kept in the data folder), or a path ending in .json:";
inline constexpr const char* kRecipeChooserTitle = "Apply recipe";
inline constexpr const char* kRecipeFilter = "Recipes (*.json)";
inline constexpr const char* kRecipeNoBaseline =
    "No baseline was set since the load: a recipe begins with its baseline; evaluate the "
    "measurement, then save its recipe";
inline constexpr const char* kRecipeDrawn =
    "A drawn evaluation keeps its results but not the steps that made them: load its "
    "measurement and evaluate it to save a recipe";
inline constexpr const char* kRecipeFilterAfterBaseline =
    "The Filter was pressed after the baseline was set: a recipe filters before its baseline";
inline constexpr const char* kRecipeHandleSideways =
    "A handle of the curved baseline was moved sideways: a recipe moves the handles up or down only";
inline constexpr const char* kRecipeOtherResult =
    "The evaluation holds a purity, crystallinity or oxidation induction time, which a recipe "
    "does not hold";
inline constexpr const char* kRecipeRowWithoutPoint =
    "A marker's row cannot be given as a point on this axis (the axis falls back there): "
    "switch to the time axis and save the recipe again";
inline constexpr const char* kRecipeNeedsLoadedRun =
    "Apply recipe evaluates the measurement as loaded: undo the steps taken since the load, "
    "or load the measurement again";
// The steps taken, in a recipe's order (range, Filter, baseline, results), would not fit.
inline std::string recipeWouldBeRefused(const std::string& reason)
{
    return "A recipe of these steps would be refused, as it takes the range before the baseline and "
           "the results: " + reason;
}
inline std::string recipeSaved(const std::string& path) { return "Recipe saved: " + path; }
inline std::string recipeNotSaved(const std::string& what, const std::string& reason)
{
    return "The recipe " + what + " was not saved: " + reason;
}
inline std::string recipeReplaceQuestion(const std::string& path)
{
    return "The recipe " + path + " exists. Replace it?";
}
inline std::string recipeNotRead(const std::string& what, const std::string& reason)
{
    return "The recipe " + what + " cannot be used: " + reason;
}
// The series window's batch: asked once before saved evaluations are replaced.
inline std::string recipeBatchReplaceQuestion(std::size_t count, const std::string& first)
{
    return count == 1 ? "The saved evaluation " + first + " exists. Replace it?"
                      : std::to_string(count) + " saved evaluations exist (" + first +
                            " and others). Replace them? No keeps them and leaves those runs out.";
}
inline std::string recipeBatchProgress(std::size_t done, std::size_t total, const std::string& name)
{
    return "Evaluating " + std::to_string(done + 1) + " of " + std::to_string(total) + ": " + name;
}
// A recipe that does not fit the run on screen; nothing was changed.
inline std::string recipeRefused(const std::string& name, const std::string& reason)
{
    return "The recipe \"" + name + "\" does not fit this run: " + reason + ". Nothing was changed.";
}

}  // namespace msg

// --- The series window ---
namespace msg {
// A saved evaluation taken from the series window is drawn: the evaluation buttons refuse
// a drawn curve, so the kinetics need its measurement evaluated instead.
inline constexpr const char* kSeriesDrawn =
    "Drawn in the main window. A drawn evaluation takes no Temp: load its measurement with "
    "New, set a baseline, Temp, and Save it beside the measurement";
inline constexpr const char* kSeriesLoaded = "Loaded in the main window for evaluation";
inline constexpr const char* kSeriesKept = "Kept the main window's unsaved results";
// Why the kinetics and the table show no fit yet.
inline constexpr const char* kSeriesNoRuns =
    "No runs in the series yet: select files in the list on the left and press Add";
inline constexpr const char* kSeriesNoneShown =
    "No run of the series is shown: check runs in the legend";
}  // namespace msg
// --- end of the series window ---

// ---- The glass transition, the sigmoidal baseline, the split and partial areas ----------

namespace msg {

inline constexpr const char* kLowerGlassPrompt =
    "Set the start of the glass transition's bracket by dragging the line";
inline constexpr const char* kUpperGlassPrompt =
    "Set the end of the glass transition's bracket by dragging the line";
inline constexpr const char* kSplitPrompt =
    "Set the row to split the area at by dragging the line";
inline constexpr const char* kGlassNoStep =
    "The bracket holds no step: L1 and L2 do not differ beyond the noise of their stretches; "
    "bracket the glass transition";
inline constexpr const char* kGlassShortStretch =
    "A stretch before or after the step holds fewer than 3 rows: place the markers further "
    "apart, or widen the stretches with the Up key";
inline constexpr const char* kGlassParallel =
    "The tangent at the inflection runs parallel to L1 or L2 and gives no onset or end: "
    "bracket the step more closely";
inline constexpr const char* kSigmoidNoPeak =
    "No peak between the baseline points: the curve lies as much above the line between "
    "the levels as below it; drag marker 2 beyond the peak";
inline constexpr const char* kSigmoidNotConverged =
    "The sigmoidal baseline did not settle in 50 passes: place its points where the curve "
    "is level";
inline constexpr const char* kNoAreaToSplit =
    "There is no area to split: evaluate an area over both peaks first";
inline constexpr const char* kSplitOutside =
    "The split row lies outside the area: place it between the area's limits";
inline constexpr const char* kNoPartialArea =
    "There is no area to give the fraction reached of: evaluate an area first";

// The stretches of the glass transition, after an Up or Down key.
std::string glassStretches(int32_t before, int32_t after);
// The fraction reached window's line: "<file>: rows <first> to <last>".
std::string partialTitle(const std::string& file, int32_t first, int32_t last);
// Where the fraction reached was written, or why not.
std::string partialSaved(const std::string& path);
std::string partialNotSaved(const std::string& path, const std::string& reason);

}  // namespace msg

// ---- Purity, crystallinity and the oxidation induction time ----------------------------
// Why each is refused; core/workflow/methodmessages.h gives the one for an outcome.
namespace msg {

inline constexpr const char* kPurityNoMelting =
    "There is no melting area to take the purity from: evaluate an area over the melting peak first";
inline constexpr const char* kPurityMolarMass =
    "Give the substance's molar mass in g/mol: the purity needs it above 0";
inline constexpr const char* kPurityNoEnthalpy =
    "The area cannot be turned into J/g: use a calibration made for this run's signal unit";
inline constexpr const char* kPurityFewRows =
    "Fewer than 5 rows lie between 10 % and 50 % melted: the peak has too few rows for the "
    "van 't Hoff plot";
inline constexpr const char* kPurityLargeCorrection =
    "The melting before the curve leaves the baseline comes to more than 20 % of the area: "
    "the van 't Hoff method (ASTM E928) does not apply; set the area's limits on the baseline";
inline constexpr const char* kPurityOutOfScope =
    "The purity is below 98.5 mol %: the van 't Hoff method (ASTM E928) holds only for purer "
    "substances";
inline constexpr const char* kCrystallinityNoMelting =
    "There is no melting area to take the crystallinity from: evaluate the melting peak's area first";
inline constexpr const char* kCrystallinityNoColdArea = "The cold crystallisation chosen is no area";
inline constexpr const char* kCrystallinitySameSign =
    "The cold crystallisation points the same way as the melting: choose the exothermic peak "
    "before the melting";
inline constexpr const char* kCrystallinityReference =
    "Choose a polymer, or type its enthalpy of fusion when fully crystalline (J/g, above 0)";
inline constexpr const char* kCrystallinityFraction =
    "The polymer's mass fraction must lie above 0 and at most 1";
inline constexpr const char* kOitNoSwitch = "There is no gas switch: type its time or mark its row";
inline constexpr const char* kOitSwitchAfterExotherm =
    "The gas switch lies on or after the exotherm: the induction time runs from the switch to "
    "the exotherm's onset";
inline constexpr const char* kOitNoExotherm = "The run shows no exotherm after the gas switch";
inline constexpr const char* kOitTimeAxis =
    "The oxidation induction time is read on the time axis: switch to it with Time/Temp first";
inline constexpr const char* kOitSwitchPrompt = "Set the gas switch by dragging the line";
inline constexpr const char* kLowerOitPrompt = "Set the exotherm's lower limit by dragging the line";
inline constexpr const char* kUpperOitPrompt = "Set the exotherm's upper limit by dragging the line";
inline constexpr const char* kOitShortRun =
    "Too few rows after the gas switch for a baseline and the tangent at the exotherm";

}  // namespace msg
// --- The specific-heat window ---
namespace msg {
inline constexpr const char* kCpChooseFirst = "Select a file in the list first, then press Blank, Sapphire or Sample";
inline constexpr const char* kCpChooseAll = "Choose the blank, the sapphire and the sample from the list first";
inline constexpr const char* kCpNothingToExport = "There is no c_p to export: press Cp first";
inline constexpr const char* kCpNoneInStretch = "No c_p in the stretch: set its ends within the table's temperatures";
// Asked before a CSV of that name is replaced.
std::string cpReplaceQuestion(const std::string& path);
// The refusal of the ratio, with what to do where a mass is missing.
std::string cpRefused(const std::string& reason, bool massMissing);
}  // namespace msg
// --- end of the specific-heat window ---
