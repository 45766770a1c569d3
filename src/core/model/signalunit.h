// The unit of a run's signal column: a temperature difference in °C, a thermocouple
// voltage in µV, or a heat flow in mW. It names the signal's axis, the marker readout
// and the area's unit; a station file without one is in °C. Qt-free.
#pragma once

#include <string>
#include <string_view>

enum class DtUnit { Celsius, Microvolt, Milliwatt };

// The unit of the dT column in a measurement's column-name line ("time[s] dT[mW] ..."):
// dT[C] or dT[°C] is °C, dT[uV] or dT[µV] µV, dT[mW] mW; any other name or none is °C.
DtUnit dtUnitOfColumnLine(std::string_view line);

// The unit in a saved evaluation's column line ("time [s] dt [mW]    temp.sample ..."),
// read the same way; "dt [C]" and anything else is °C.
DtUnit dtUnitOfSavedLine(std::string_view line);

// "°C", "µV", "mW": the unit as the axis, the readout and the captions show it.
const char* dtUnitSymbol(DtUnit u);
// "C", "uV", "mW": the unit as the files write it, in plain ASCII.
const char* dtUnitFileName(DtUnit u);
// The unit of the signal per mass, as the difference leaves it: "°C/mg", "µV/mg", "mW/mg".
const char* signalPerMassUnit(DtUnit u);
// The unit of an area per mass: "°Cs/mg", "µVs/mg", and "J/g" for a heat flow
// (mW·s/mg = mJ/mg = J/g).
const char* areaPerMassUnit(DtUnit u);
