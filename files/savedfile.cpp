// Placeholder until the saved evaluation file lands.
#include "files/savedfile.h"
std::string savedFileName(const std::string& f) { return f.empty() ? f : f.substr(0, f.size() - 1) + "$"; }
std::string formatReal(double) { return {}; }
bool writeSavedFile(const std::string&) { return false; }
void readSavedFile(const std::string&) {}
