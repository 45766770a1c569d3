// Placeholder until the reader lands.
#include "files/measfile.h"
#include "app/state.h"
// Answers each file query with a fixed result, without touching the disk: no file is recognised
// and listings come back empty.
bool DSCFILE(const std::string&) { return false; }
// Zero rows still count as Read; IDEN1 and IDEN2 keep the caller's values.
ReadResult READDATA(const std::string&, double& MASS, std::string&, std::string&, int32_t& DATANUM)
{ MASS = 1; DATANUM = 0; return ReadResult::Read; }
std::array<std::string, 7> memoLines(const std::string&) { return {}; }
std::vector<std::string> directoryEntries(const std::string&, const std::string&) { return {}; }
std::vector<std::string> recognisedFiles(const std::string&, const std::string&) { return {}; }
