// The windows of the benchmarks on a synthetic 20,000-row run, made once for the process,
// and the 20,000-row sample run on disk.
#pragma once

#include <cmath>
#include <string>

#include "core/model/state.h"
#include "evalstate.h"
#include "testplatform.h"

// A synthetic heating run: 20,000 rows, 0.5 s apart, 10 K/min, one melting peak.
inline void fillSyntheticRun()
{
    ev.DATANUM1 = kCapacity;
    for (int i = 1; i <= ev.DATANUM1; ++i) {
        const double t = 0.5 * i;
        ev.T1[i] = t;
        ev.TEMP2[i] = 25 + t / 6;
        ev.TEMP1[i] = ev.TEMP2[i] - 0.3;
        ev.A1[i] = 0.02 * std::sin(t / 300) + 2.5 * std::exp(-std::pow((t - 5000) / 60, 2));
        ev.A2[i] = ev.A1[i];
    }
}

inline Windows& windows()
{
    static Windows* w = [] {
        auto* made = new Windows("/tmp");
        fillSyntheticRun();
        made->main->controls().TimemaxEdit->setValue(10000);
        made->main->SETTIMEMAX();
        made->main->controls().TempmaxEdit->setValue(900);
        made->main->SETTEMPMAX();
        made->main->controls().QminEdit->setValue(-0.5);
        made->main->SETQMIN();
        made->main->controls().QmaxEdit->setValue(3);
        made->main->SETQMAX();
        return made;
    }();
    return *w;
}

inline const std::string kLongRun = std::string(EXAMPLES_DIR) + "/zinc_20000.dat";
