// The program's version and the commit it was built from, for `calorvex --version`.
#pragma once

// "0.1.0"
const char* calorvexVersion();
// The commit of the sources as git named it when the build was configured ("0c63a88e1f2b"),
// or "unknown" for sources without git.
const char* calorvexCommit();
