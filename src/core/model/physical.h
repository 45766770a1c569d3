// Physical constants the analyses share, in SI units. Qt-free.
#pragma once

inline constexpr double kGasConstant = 8.314462618;  // R, J/(mol·K)
inline constexpr double kKelvinOffset = 273.15;      // T [K] = T [°C] + 273.15
