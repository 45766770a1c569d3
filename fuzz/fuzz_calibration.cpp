// libFuzzer target: a calibration file read from arbitrary bytes. It is refused with a
// reason or read whole, and what is read writes back to a file that reads to the same
// calibration and the same fits; a broken promise aborts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/io/calibrationfile.h"

namespace {

void broken(const char* what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CalibrationRead read = parseCalibration(text);
    if (!read.calibration) {
        if (read.error.empty()) broken("a refusal without a reason");
        return 0;
    }
    if (!read.fits) broken("a calibration read without its fits");
    const CalibrationRead again = parseCalibration(calibrationJson(*read.calibration, *read.fits));
    if (!again.calibration) broken("a calibration that does not read back");
    if (!(*again.calibration == *read.calibration)) broken("a calibration that reads back changed");
    if (again.fits->temperature.coefficients != read.fits->temperature.coefficients ||
        again.fits->sensitivity.coefficients != read.fits->sensitivity.coefficients)
        broken("fits that read back changed");
    return 0;
}
