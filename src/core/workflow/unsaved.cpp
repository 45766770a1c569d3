// The digest of what Save would write, and the question asked before it is lost.
#include "core/workflow/unsaved.h"

#include "core/analysis/baseline.h"
#include "core/io/savedfile.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "core/workflow/messages.h"
#include "core/workflow/statefiles.h"

namespace {

// FNV-1a over the bytes: a change anywhere in the file changes it.
uint64_t fnv1a(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

uint64_t digestOfSave()
{
    // Save subtracts a selected baseline before it writes; the copy is put back whole, so
    // nothing of the state changes.
    if (G.BASELINEB || G.NOBASELINESET || G.MASS1 == 0) return fnv1a(savedFileText());
    const X_VECTOR a1 = G.A1, a2 = G.A2;
    subtractBaseline();
    const uint64_t h = fnv1a(savedFileText());
    G.A1 = a1;
    G.A2 = a2;
    G.BASELINEB = false;
    return h;
}

void noteEvaluationSafe() { G.SAVEDDIGEST = digestOfSave(); }

// Before the first load, save or Draw there is no evaluation to lose.
bool evaluationUnsaved()
{
    return G.FILELOADED && G.SAVEDDIGEST && digestOfSave() != *G.SAVEDDIGEST;
}

std::string discardQuestion()
{
    return msg::discardQuestion(G.FILENAME);
}
