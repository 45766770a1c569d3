// The reason a purity, a crystallinity or an oxidation induction time was refused, as the
// message box says it: one of the texts of core/workflow/messages.h. Qt-free.
#pragma once

#include "core/analysis/crystallinity.h"
#include "core/analysis/oit.h"
#include "core/analysis/purity.h"

// "" for Found.
const char* refusalOf(PurityStatus status);
const char* refusalOf(CrystallinityStatus status);
const char* refusalOf(OitStatus status);
