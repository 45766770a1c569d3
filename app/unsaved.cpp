// The one flag that guards stored results against being lost without a word.
#include "app/unsaved.h"

#include "app/state.h"

void noteResultStored() { G.RESULTSUNSAVED = true; }

void noteEvaluationSafe() { G.RESULTSUNSAVED = false; }

bool evaluationUnsaved() { return G.RESULTSUNSAVED; }

std::string discardQuestion()
{
    return "The evaluation of " + G.FILENAME + " is not saved. Discard it?";
}
