// The digest of what Save would write, and the question asked before it is lost.
#include "core/workflow/unsaved.h"

#include "core/analysis/baseline.h"
#include "core/io/savedfile.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/statefiles.h"

#include <memory>

namespace {

// FNV-1a over the bytes: a change anywhere in the file changes it.
uint64_t fnv1a(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

uint64_t digestOfSave(const SharedState& ev)
{
    // Save subtracts a selected baseline before it writes: the digest is that of a copy
    // of the columns with it subtracted.
    if (ev.BASELINEB || ev.NOBASELINESET || ev.MASS1 == 0) return fnv1a(savedFileText(ev));
    const auto run = std::make_unique<RunColumns>(ev);
    subtractBaseline(*run);
    return fnv1a(savedFileText(ev.IDENT11, ev.IDENT21, *run, ev));
}

void noteEvaluationSafe(SharedState& ev) { ev.SAVEDDIGEST = digestOfSave(ev); }

// Before the first load, save or Draw there is no evaluation to lose.
bool evaluationUnsaved(const SharedState& ev)
{
    return ev.FILELOADED && ev.SAVEDDIGEST && digestOfSave(ev) != *ev.SAVEDDIGEST;
}

std::string discardQuestion(const SharedState& ev)
{
    return msg::discardQuestion(ev.FILENAME);
}
