// The file routines on G.
#include "core/workflow/statefiles.h"

#include "core/model/run.h"
#include "core/model/state.h"

FileKinds listedKinds() { return {G.MEASUREFILES, G.DRAWFILES}; }

bool DSCFILE(const std::string& path) { return DSCFILE(path, listedKinds()); }

std::vector<std::string> recognisedFiles(const std::string& dir, const std::string& pattern)
{
    return recognisedFiles(dir, pattern, listedKinds(), G.BS);
}

ReadResult READDATA(const std::string& FILENAME, double& MASS, std::string& IDEN1,
                    std::string& IDEN2, int32_t& DATANUM, ReadDetails* details)
{
    return READDATA(FILENAME, G, G.TEMPF, MASS, IDEN1, IDEN2, DATANUM, details);
}

std::string savedFileText() { return savedFileText(G.IDENT11, G.IDENT21, G, G); }

SaveOutcome writeSavedFile(const std::string& path) { return writeSavedFile(path, savedFileText()); }

int32_t readSavedFile(const std::string& path)
{
    Run run;
    const int32_t damagedFrom = readSavedRun(path, run).line;
    activate(run);
    return damagedFrom;
}

std::string printedPageLine(const ClockTime& date)
{
    // A drawn evaluation was read last; its file stores no sample mass.
    const bool drawn = !G.DRAWFILE.empty() && G.FILENAME1 == G.DRAWFILE;
    return printedPageLine(date, G.MEASFILE, G.IDENT11,
                           G.FILELOADED && !drawn ? std::optional<double>(G.MASS1) : std::nullopt);
}

int32_t SAVEPARAM(const std::string& path) { return SAVEPARAM(path, G.LOADDIRECTORY); }
