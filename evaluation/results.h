// The results of an evaluation: peak area, onset and peak temperature. Each appends to
// the annotation tables and returns the text of the message line.
#pragma once

#include <optional>
#include <string>

// True when `groups` caption groups, `markers` ticks and `lines` segments still fit.
bool tablesHaveRoom(int groups, int markers, int lines);

// Orders INDEX1 <= INDEX2, appends two ticks and a group of four captions; the left
// rectangle rule over time of A1 on rows INDEX1..INDEX2-1. Clears AREAPROCB and
// INTEGRATIONINDEX2B.
std::string areaResult();

// Fits the line over rows INDEX1..INDEX2-2 and appends two ticks, the tangent segment and
// a group of two captions. Without a finite onset (singular fit, slope 0) nothing is
// appended and nullopt returned. Clears ONSETPROCB and INTEGRATIONINDEX2B either way.
std::optional<std::string> onsetResult();

// Appends one tick and a group of two captions for row INDEX1; clears TMAXPROCB.
std::string tmaxResult();
