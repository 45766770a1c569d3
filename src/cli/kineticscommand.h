// `calorvex kinetics`: activation energies of runs at several heating rates, from their
// peak temperatures (Kissinger, ASTM E698) and as a function of the conversion α
// (Friedman, KAS, OFW, Vyazovkin).
#pragma once

#include <ostream>

#include "cli/arguments.h"

const char* kineticsUsage();
int runKinetics(Arguments& a, std::ostream& out, std::ostream& err);
