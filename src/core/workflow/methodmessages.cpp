// The refusals of the purity, the crystallinity and the OIT, in words.
#include "core/workflow/methodmessages.h"

#include "core/workflow/messages.h"

// The texts are constants that last as long as the program, so the caller may keep the pointer and
// must not free it.
const char* refusalOf(PurityStatus status)
{
    // There is no default case, which lets a compiler that checks switches over enums report a
    // status added without a text.
    switch (status) {
    case PurityStatus::Found: break;
    case PurityStatus::NoMelting: return msg::kPurityNoMelting;
    case PurityStatus::BadMolarMass: return msg::kPurityMolarMass;
    case PurityStatus::NoEnthalpy: return msg::kPurityNoEnthalpy;
    case PurityStatus::FewRows: return msg::kPurityFewRows;
    case PurityStatus::LargeCorrection: return msg::kPurityLargeCorrection;
    case PurityStatus::OutOfScope: return msg::kPurityOutOfScope;
    }
    // Reached by Found, and by a value that has no case above.
    return "";
}

const char* refusalOf(CrystallinityStatus status)
{
    // Found leaves the switch and gets the empty text, so an empty result means there is nothing
    // to report.
    switch (status) {
    case CrystallinityStatus::Found: break;
    case CrystallinityStatus::NoMelting: return msg::kCrystallinityNoMelting;
    case CrystallinityStatus::NoColdArea: return msg::kCrystallinityNoColdArea;
    case CrystallinityStatus::SameSign: return msg::kCrystallinitySameSign;
    case CrystallinityStatus::BadReference: return msg::kCrystallinityReference;
    case CrystallinityStatus::BadFraction: return msg::kCrystallinityFraction;
    }
    return "";
}

const char* refusalOf(OitStatus status)
{
    // kOitTimeAxis is not among these texts, as no status here stands for the wrong axis.
    switch (status) {
    case OitStatus::Found: break;
    case OitStatus::NoSwitch: return msg::kOitNoSwitch;
    case OitStatus::SwitchAfterExotherm: return msg::kOitSwitchAfterExotherm;
    case OitStatus::NoExotherm: return msg::kOitNoExotherm;
    case OitStatus::ShortRun: return msg::kOitShortRun;
    }
    return "";
}
