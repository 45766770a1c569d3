// The guard of unsaved work: a digest of the file that Save would write, kept at the last
// save, load or Draw, and the question asked before work that was never saved would be
// lost. Unsaved is a fact about the file, so undo, redo and Text Out never disagree with it.
#pragma once

struct SharedState;

#include <cstdint>
#include <string>

// A digest of the file that Save would write now: the saved file's text, with the
// baseline subtracted first where Save would subtract it.
uint64_t digestOfSave(const SharedState& ev);
// The evaluation was saved, or a load or a Draw replaced it: what Save would write now is
// what is safe.
void noteEvaluationSafe(SharedState& ev);
// Save would write something else than at the last save, load or Draw: a result, a
// caption placed or dismissed, a filter. Never before the first load, save or Draw.
bool evaluationUnsaved(const SharedState& ev);
// "The evaluation of <file> is not saved. Discard it?"
std::string discardQuestion(const SharedState& ev);
