// The version and commit, given by the build as definitions of this one file, so that a
// new commit recompiles nothing else.
#include "cli/version.h"

#ifndef CALORVEX_VERSION
#define CALORVEX_VERSION "unknown"
#endif
#ifndef CALORVEX_COMMIT
#define CALORVEX_COMMIT "unknown"
#endif

const char* calorvexVersion() { return CALORVEX_VERSION; }
const char* calorvexCommit() { return CALORVEX_COMMIT; }
