// Placeholder until the results land.
#include "evaluation/results.h"
bool tablesHaveRoom(int, int, int) { return true; }
std::string areaResult() { return {}; }
std::optional<std::string> onsetResult() { return std::nullopt; }
std::string tmaxResult() { return {}; }
