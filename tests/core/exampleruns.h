// An example of examples/ as an evaluation of its own, and a row by its sample temperature:
// for the tests and the benchmarks of the purity and OIT examples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/io/measfile.h"
#include "core/model/run.h"

namespace exampleruns {

// The example read as a load reads it, into an evaluation (the baseline a copy of the
// curve); nullptr when it cannot be read.
inline std::unique_ptr<Evaluation> example(const char* name)
{
    Run run;
    if (readMeasurement(std::string(EXAMPLES_DIR) + "/" + name, run) != ReadResult::Read) return nullptr;
    auto e = std::make_unique<Evaluation>();
    putRun(run, *e, *e);
    return e;
}

// The first row whose sample temperature reaches `temp`.
inline int32_t rowAtSample(const RunColumns& run, double temp)
{
    int32_t r = 1;
    while (r < run.DATANUM1 && run.TEMP1[r] < temp) ++r;
    return r;
}

}  // namespace exampleruns
