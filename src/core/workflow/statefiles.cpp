// The file routines on the evaluation state.
#include "core/workflow/statefiles.h"

#include "core/model/run.h"
#include "core/model/state.h"

ReadResult READDATA(SharedState& ev, const std::string& FILENAME, double& MASS, std::string& IDEN1,
                    std::string& IDEN2, int32_t& DATANUM, ReadDetails* details)
{
    return READDATA(FILENAME, ev, ev.TEMPF, MASS, IDEN1, IDEN2, DATANUM, details);
}

// The state is passed twice, for the columns and for the rest; digestOfSave gives a
// baseline-subtracted copy as the first.
std::string savedFileText(const SharedState& ev) { return savedFileText(ev.IDENT11, ev.IDENT21, ev, ev); }

SaveOutcome writeSavedFile(const SharedState& ev, const std::string& path) { return writeSavedFile(path, savedFileText(ev)); }

int32_t readSavedFile(SharedState& ev, const std::string& path)
{
    Run run;
    // The run is made active even when this is not 0, so only the return value tells a caller of
    // damage.
    const int32_t damagedFrom = readSavedRun(path, run).line;
    activate(ev, run);
    return damagedFrom;
}

// runLoaded stores a saved evaluation's path in both FILENAME1 and DRAWFILE, so equal names mean
// drawn; the empty test keeps two blank names from matching.
std::string printedPageLine(const SharedState& ev, const ClockTime& date)
{
    // A drawn evaluation was read last; its file stores no sample mass.
    const bool drawn = !ev.DRAWFILE.empty() && ev.FILENAME1 == ev.DRAWFILE;
    return printedPageLine(date, ev.MEASFILE, ev.IDENT11,
                           ev.FILELOADED && !drawn ? std::optional<double>(ev.MASS1) : std::nullopt);
}
