// The degree of crystallinity: the table of ΔH100, the enthalpies of a run's areas and X.
#include "core/analysis/crystallinity.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/analysis/annotations.h"

namespace {

// The sizes are compared first because std::equal takes its length from `a` alone and would read
// past the end of a shorter `b`.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Null for an index outside the list, a result of another kind, or one without exactly two marks.
// The pointer refers into tables.results, so it must not be used after a result is appended.
const Result* areaAt(const AnnotationTables& tables, int index)
{
    if (index < 0 || index >= static_cast<int>(tables.results.size())) return nullptr;
    const Result& r = tables.results[static_cast<std::size_t>(index)];
    return (r.kind == ResultKind::Area || r.kind == ResultKind::SplitPart) && r.marks.size() == 2 ? &r : nullptr;
}

}  // namespace

std::vector<PolymerReference> polymerReferences()
{
    return {
        {"PE", "polyethylene", 293},
        {"PP", "polypropylene (isotactic)", 207},
        {"PET", "poly(ethylene terephthalate)", 140},
        {"PA6", "polyamide 6", 230},
        {"PLA", "poly(lactic acid)", 93},
        {"PEEK", "poly(ether ether ketone)", 130},
        {"POM", "polyoxymethylene", 326},
        {"PTFE", "polytetrafluoroethylene", 82},
    };
}

std::optional<PolymerReference> findPolymer(std::string_view name)
{
    // The loop keeps the returned vector alive until it ends, and `p` is copied out. The copy's
    // string views stay valid because they refer to string literals.
    for (const PolymerReference& p : polymerReferences())
        if (sameText(name, p.abbreviation) || sameText(name, p.name)) return p;
    return std::nullopt;
}

CrystallinityOutcome degreeOfCrystallinity(const CrystallinityInput& in)
{
    CrystallinityOutcome out;
    // The status is still the default NoMelting here.
    if (in.melting == 0 || !std::isfinite(in.melting)) return out;
    // This comes before the sign test because NaN < 0 is false: a NaN would pass for a positive
    // area there.
    if (!std::isfinite(in.coldCrystallisation)) {
        out.status = CrystallinityStatus::NoColdArea;
        return out;
    }
    // An exotherm and an endotherm have opposite signs, whichever way the signal points.
    if (in.coldCrystallisation != 0 && (in.coldCrystallisation < 0) == (in.melting < 0)) {
        out.status = CrystallinityStatus::SameSign;
        return out;
    }
    // Written as a negated comparison so that a NaN is refused too.
    if (!(in.reference > 0) || !std::isfinite(in.reference)) {
        out.status = CrystallinityStatus::BadReference;
        return out;
    }
    if (!(in.massFraction > 0 && in.massFraction <= 1)) {
        out.status = CrystallinityStatus::BadFraction;
        return out;
    }
    // Magnitudes are subtracted, so the signal's direction drops out. With melting −80, cold
    // crystallisation 20, ΔH100 140 and w 0.5, net is 60 and X is 100 · 60 / 70 ≈ 85.7 %.
    out.net = std::fabs(in.melting) - std::fabs(in.coldCrystallisation);
    out.crystallinity = 100 * out.net / (in.massFraction * in.reference);
    out.status = CrystallinityStatus::Found;
    return out;
}

AreaEnthalpy areaEnthalpy(const RunColumns& run, const Result& area, const Calibration* calibration,
                          const CalibrationFits* fits)
{
    AreaEnthalpy h;
    h.value = area.value;
    // From here on, each early return hands back the measured area with `calibrated` still false.
    if (!calibration || !fits || calibration->signalUnit != run.DTUNIT || area.marks.size() != 2) return h;
    const int32_t lo = std::min(area.marks[0], area.marks[1]), hi = std::max(area.marks[0], area.marks[1]);
    // Rows count from 1 to DATANUM1; the marks are checked before they bound the search for the
    // peak row.
    if (lo < 1 || hi > run.DATANUM1) return h;
    h.value = fits->enthalpyOf(area.value, run.TEMP1[largestSignalRow(run.A1, lo, hi)]);
    h.calibrated = true;
    return h;
}

EvalOutcome crystallinityResult(const RunColumns& run, AnnotationTables& tables, int melting,
                                int coldCrystallisation, double reference, double massFraction,
                                const Calibration* calibration, const CalibrationFits* fits,
                                CrystallinityOutcome& outcome, int groupsAfter)
{
    // The reset leaves NoMelting as the status, which is what the caller reads when `melting`
    // names no area.
    outcome = {};
    const Result* meltingArea = areaAt(tables, melting);
    // A negative index means no cold crystallisation was asked for; an index that was given but
    // names no area is refused below.
    const Result* coldArea = coldCrystallisation < 0 ? nullptr : areaAt(tables, coldCrystallisation);
    if (!meltingArea) return {EvalOutcome::Status::NoTangent, {}};
    if (coldCrystallisation >= 0 && !coldArea) {
        outcome.status = CrystallinityStatus::NoColdArea;
        return {EvalOutcome::Status::NoTangent, {}};
    }
    const AreaEnthalpy m = areaEnthalpy(run, *meltingArea, calibration, fits);
    // Without a cold area the zero takes over the melting's flag, so the && below depends on the
    // melting alone.
    const AreaEnthalpy cc = coldArea ? areaEnthalpy(run, *coldArea, calibration, fits) : AreaEnthalpy{0, m.calibrated};
    CrystallinityInput in;
    in.melting = m.value;
    in.coldCrystallisation = cc.value;
    in.calibrated = m.calibrated && cc.calibrated;
    in.reference = reference;
    in.massFraction = massFraction;
    outcome = degreeOfCrystallinity(in);
    if (outcome.status != CrystallinityStatus::Found) return {EvalOutcome::Status::NoTangent, {}};
    // Checked before anything is appended, with `groupsAfter` further groups counted in for the
    // caller.
    if (!tablesHaveRoom(tables, 1 + groupsAfter, 0, 0)) return {EvalOutcome::Status::TablesFull, {}};

    Result r = resultOf(ResultKind::Crystallinity);
    r.value = outcome.crystallinity;
    r.figures = {outcome.net, reference, massFraction};
    r.notCalibrated = !in.calibrated;
    r.row = meltingArea->row;
    // The captions hang at 0.8, 0.6, 0.4 and 0.2 of the signal in that row: a signal of 5 puts
    // them at 4, 3, 2 and 1.
    for (int k = 1; k <= 4; ++k) hang(r, k, r.row, run.A1[r.row] * (1 - 0.2 * k));
    // The area is read before the result is appended, which may move the list.
    const int32_t row = r.row;
    const int32_t first = std::min(meltingArea->marks[0], meltingArea->marks[1]);
    const int32_t last = std::max(meltingArea->marks[0], meltingArea->marks[1]);
    // `r` is moved from here, so the return below uses the copied row and the outcome's figure.
    std::string message = appendResult(tables, run.DTUNIT, std::move(r));
    return {EvalOutcome::Status::Stored, std::move(message), outcome.crystallinity, row, 0, first, last};
}
