// The guard of unsaved work: one flag, set where a result is stored and cleared where the
// evaluation is saved or replaced by a load or a Draw, and the question asked before
// results that were never saved would be lost.
#pragma once

#include <string>

// A result (area, onset, peak temperature) was stored in the annotation tables.
void noteResultStored();
// The evaluation was saved, or a load or a Draw replaced it: nothing is left to lose.
void noteEvaluationSafe();
// Results were stored since the last save, load or Draw.
bool evaluationUnsaved();
// "The evaluation of <file> is not saved. Discard it?"
std::string discardQuestion();
