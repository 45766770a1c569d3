// The caption codec: each kind's captions made from its numbers and read back, the groups
// the evaluations store equal to those made from their numbers, the marks and calibrated
// values of a saved evaluation's tables, and the saved fixtures read as they stand.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/annotations.h"
#include "core/analysis/fit.h"
#include "core/analysis/results.h"
#include "core/analysis/resultcodec.h"
#include "core/analysis/split.h"
#include "core/io/savedfile.h"
#include "core/model/run.h"
#include "core/model/state.h"
#include "core/workflow/activeevaluation.h"
#include "evalstate.h"

namespace {

// Stands for a number that a result or its captions do not give. As a NaN it is unequal even to
// itself, so such fields are compared through expectSame or std::isnan.
constexpr double kNaN = Result::kUnknown;

// Sets only the kind and the numbers. Captions, marks, figures and calibrated value keep their
// defaults, so a test adds just the parts its case needs.
Result numbers(ResultKind kind, double value, std::array<double, 3> temperatures, double time)
{
    Result r;
    r.kind = kind;
    r.value = value;
    r.temperatures = temperatures;
    r.time = time;
    return r;
}

// The calibration's name is fixed, so a Calibrated group made from this value reads "calibrated
// with Indium 2026". The its90 texts stand for onset, mid and end, in that order.
CalibratedValue calibratedAs(std::string head, std::string text, std::string warnings = "",
                             std::array<std::string, 3> its90 = {})
{
    return {"Indium 2026", std::move(head), std::move(text), std::move(warnings), std::move(its90)};
}

// A number is the same when both are NaN.
void expectSame(double a, double b, const char* what)
{
    // EXPECT_EQ would fail on two NaNs, so an expected NaN is tested by itself. Other numbers must
    // match exactly: a decoded number is parsed from decimal text, and "-2.85" gives the same
    // double as the literal -2.85.
    if (std::isnan(b)) EXPECT_TRUE(std::isnan(a)) << what << " " << a;
    else EXPECT_EQ(a, b) << what;
}

// ---- Each kind, encoded and decoded ----------------------------------------------------

struct KindCase {
    const char* name;
    Result result;
    DtUnit signal;
    // Indexed from 0, while a group's HEAD and STR run from 1 to 4, so entry k - 1 belongs to
    // caption k. An empty string means that the kind leaves that caption blank.
    std::array<const char*, 4> heads, texts;
    ResultKind decoded;  // a split part reads back as an area
    // What the captions give back: the numbers rounded as shown.
    double value;
    std::array<double, 3> temperatures;
    double time;
    // Unknown unless a row says otherwise. Purity fills only the first figure, while crystallinity
    // fills all three, in the order of its captions 2 to 4.
    std::array<double, 3> figures{kNaN, kNaN, kNaN};
    bool notCalibrated = false;
};

// Works on its own copy and returns it, so a call can be wrapped around numbers() inside the
// table's initialiser.
Result withFigures(Result r, std::array<double, 3> figures, bool notCalibrated = false)
{
    r.figures = figures;
    r.notCalibrated = notCalibrated;
    return r;
}

// Leaves value, temperatures and time unknown, since a calibrated group carries ready-made texts
// and not numbers. The rows built with it therefore expect NaN in those fields after decoding.
Result calibratedResult(ResultKind kind, CalibratedValue v)
{
    Result r;
    r.kind = kind;
    r.calibrated = std::move(v);
    return r;
}

const KindCase kKindCases[] = {
    {"Area", numbers(ResultKind::Area, -2.8549, {150.404, 153.1, kNaN}, 29.996), DtUnit::Celsius,
     {"From ", "to ", "int dT/m=", "t="}, {"150.40 [°C]", "153.10 [°C]", "-2.85°Cs/mg", "30.00 s"},
     ResultKind::Area, -2.85, {150.4, 153.1, kNaN}, 30},
    {"SplitPartInMicrovolts", numbers(ResultKind::SplitPart, 12.345, {200, 201.5, kNaN}, 5), DtUnit::Microvolt,
     {"From ", "to ", "int dT/m=", "t="}, {"200.00 [°C]", "201.50 [°C]", "12.35µVs/mg", "5.00 s"},
     ResultKind::Area, 12.35, {200, 201.5, kNaN}, 5},
    {"Onset", numbers(ResultKind::Onset, 156.6049, {kNaN, kNaN, kNaN}, 312.5), DtUnit::Celsius,
     {" Onset T=", "t= ", "", ""}, {"156.60 [°C]", "312.50 s", "", ""},
     ResultKind::Onset, 156.6, {kNaN, kNaN, kNaN}, 312.5},
    {"PeakTemperature", numbers(ResultKind::PeakTemperature, -20.0061, {kNaN, kNaN, kNaN}, 0), DtUnit::Celsius,
     {" T= ", "t= ", "", ""}, {"-20.01 [°C]", "0.00 s", "", ""},
     ResultKind::PeakTemperature, -20.01, {kNaN, kNaN, kNaN}, 0},
    {"GlassTransition", numbers(ResultKind::GlassTransition, -0.0123456, {101.2, 104.44, 107.009}, kNaN),
     DtUnit::Milliwatt, {"Tg onset=", "Tg mid=", "Tg end=", "step="},
     {"101.20 [°C]", "104.44 [°C]", "107.01 [°C]", "-0.0123mW/mg"},
     ResultKind::GlassTransition, -0.0123, {101.2, 104.44, 107.01}, kNaN},
    {"CalibratedWithoutWarning", calibratedResult(ResultKind::Calibrated, calibratedAs("\xce\x94H ", "-28.57 J/g")),
     DtUnit::Celsius, {"calibrated ", "\xce\x94H ", "", ""}, {"calibrated with Indium 2026", "-28.57 J/g", "", ""},
     ResultKind::Calibrated, kNaN, {kNaN, kNaN, kNaN}, kNaN},
    {"CalibratedWithWarning",
     calibratedResult(ResultKind::Calibrated, calibratedAs("T peak ", "160.02 °C (ITS-90)", "5.0 K/min, calibrated at 10.0 K/min")),
     DtUnit::Celsius, {"calibrated ", "T peak ", "warning: ", ""},
     {"calibrated with Indium 2026", "160.02 °C (ITS-90)", "5.0 K/min, calibrated at 10.0 K/min", ""},
     ResultKind::Calibrated, kNaN, {kNaN, kNaN, kNaN}, kNaN},
    {"CalibratedTg",
     calibratedResult(ResultKind::CalibratedTg, calibratedAs("", "", "", {"101.00 °C (ITS-90)", "104.00 °C (ITS-90)", "107.00 °C (ITS-90)"})),
     DtUnit::Celsius, {"calibrated Tg onset ", "calibrated Tg mid ", "calibrated Tg end ", ""},
     {"101.00 °C (ITS-90)", "104.00 °C (ITS-90)", "107.00 °C (ITS-90)", ""},
     ResultKind::CalibratedTg, kNaN, {kNaN, kNaN, kNaN}, kNaN},
    {"Purity", withFigures(numbers(ResultKind::Purity, 99.50412, {134.49871, kNaN, kNaN}, kNaN), {5.2631, kNaN, kNaN}),
     DtUnit::Milliwatt, {"purity=", "T0=", "c=", ""}, {"99.50 mol %", "134.50 [°C]", "5.26 %", ""},
     ResultKind::Purity, 99.5, {134.5, kNaN, kNaN}, kNaN, {5.26, kNaN, kNaN}},
    {"CrystallinityCalibrated", withFigures(numbers(ResultKind::Crystallinity, 25.5102, {kNaN, kNaN, kNaN}, kNaN), {25, 140, 0.7}),
     DtUnit::Celsius, {"crystallinity=", "\xce\x94Hm-\xce\x94Hcc=", "\xce\x94H100=", "w="},
     {"25.51 %", "25.00 J/g", "140.00 J/g", "0.700"},
     ResultKind::Crystallinity, 25.51, {kNaN, kNaN, kNaN}, kNaN, {25, 140, 0.7}},
    {"CrystallinityNotCalibrated",
     withFigures(numbers(ResultKind::Crystallinity, 66.2799, {kNaN, kNaN, kNaN}, kNaN), {194.2, 293, 1}, true),
     DtUnit::Microvolt, {"crystallinity=", "\xce\x94Hm-\xce\x94Hcc=", "\xce\x94H100=", "w="},
     {"66.28 %", "194.20µVs/mg (not calibrated)", "293.00 J/g", "1.000"},
     ResultKind::Crystallinity, 66.28, {kNaN, kNaN, kNaN}, kNaN, {194.2, 293, 1}, true},
    {"OxidationInduction", numbers(ResultKind::OxidationInduction, 1834.256, {kNaN, kNaN, kNaN}, 300),
     DtUnit::Celsius, {"OIT=", "gas switch t=", "", ""}, {"1834.26 s", "300.00 s", "", ""},
     ResultKind::OxidationInduction, 1834.26, {kNaN, kNaN, kNaN}, 300},
};

class CodecKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(CodecKinds, EncodesTheCaptionsAndDecodesTheKindAndNumbers)
{
    const KindCase& c = GetParam();
    Result r = c.result;
    for (int k = 1; k <= 4; ++k) {
        // Each caption gets its own row and height, 11 to 14 and 0.5 to 2, so a position that was
        // dropped or moved to another caption would show in the checks below.
        r.captions.INDEX[k] = 10 + k;
        r.captions.Y[k] = 0.5 * k;
    }
    // Only caption 2 is marked. Checking that 1 stays false as well catches an encoder that sets
    // the flags of the whole group.
    r.captions.B[2] = true;
    const TEXTSTYPE g = encodeCaptions(r, CaptionUnits{"[°C]", c.signal});
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(g.HEAD[k], c.heads[k - 1]) << k;
        EXPECT_EQ(g.STR[k], c.texts[k - 1]) << k;
        // Where a caption hangs and whether it is placed stay as they were.
        EXPECT_EQ(g.INDEX[k], 10 + k);
        EXPECT_EQ(g.Y[k], 0.5 * k);
    }
    EXPECT_TRUE(g.B[2]);
    EXPECT_FALSE(g.B[1]);

    // Decoding has only the captions to go by, so the expected numbers are the rounded ones and a
    // SplitPart comes back as an Area. The last check of this test then encodes the decoded
    // result: "-2.85" must give "-2.85" again, without a further change from rounding.
    const Result back = decodeGroup(g);
    EXPECT_EQ(back.kind, c.decoded);
    EXPECT_EQ(back.captions, g);
    expectSame(back.value, c.value, "value");
    for (std::size_t k = 0; k < 3; ++k) expectSame(back.temperatures[k], c.temperatures[k], "temperature");
    expectSame(back.time, c.time, "time");
    for (std::size_t k = 0; k < 3; ++k) expectSame(back.figures[k], c.figures[k], "figure");
    EXPECT_EQ(back.notCalibrated, c.notCalibrated);
    // The count is 4 as soon as the third or fourth text is filled, otherwise 2. An onset gives 2,
    // and a calibrated value with a warning gives 4 although its fourth caption is empty.
    EXPECT_EQ(back.captionCount, c.texts[2][0] || c.texts[3][0] ? 4 : 2);
    if (c.result.calibrated) {
        ASSERT_TRUE(back.calibrated);
        // Only what the captions carry can come back. A Calibrated group holds the calibration's
        // name, head, text and warnings. A CalibratedTg group holds just the three ITS-90
        // temperatures, so the name given to its input is not expected here.
        if (c.decoded == ResultKind::Calibrated) {
            EXPECT_EQ(back.calibrated->calibration, c.result.calibrated->calibration);
            EXPECT_EQ(back.calibrated->head, c.result.calibrated->head);
            EXPECT_EQ(back.calibrated->text, c.result.calibrated->text);
            EXPECT_EQ(back.calibrated->warnings, c.result.calibrated->warnings);
        } else {
            EXPECT_EQ(back.calibrated->its90, c.result.calibrated->its90);
        }
    }
    // Encoding what was read gives the same group back.
    EXPECT_EQ(encodeCaptions(back, CaptionUnits{"[°C]", c.signal}), g);
}

// Each row's name becomes part of its test's name, so a failure points to the kind and not to a
// position in the table.
INSTANTIATE_TEST_SUITE_P(All, CodecKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Codec, KeepsAGroupOfUnknownKindAsItStands)
{
    // The head matches no known kind. Its text does begin with a number, 3.20, but without a kind
    // the codec cannot tell what it measures, so the value stays NaN.
    TEXTSTYPE g;
    g.HEAD[1] = "Peak width=";
    g.STR[1] = "3.20 s";
    g.INDEX[1] = 4;
    Result r = decodeGroup(g);
    EXPECT_EQ(r.kind, ResultKind::Unknown);
    EXPECT_TRUE(std::isnan(r.value));
    // For an unknown kind the encoder must return the stored captions and their positions instead
    // of building new ones. Otherwise such a group would be lost when it is encoded again.
    EXPECT_EQ(encodeCaptions(r, {}), g);
    // An unknown kind asks for no marks. How decodeEvaluation shares out the marks around such a
    // group is tested in CodecTables.
    EXPECT_EQ(marksOf(ResultKind::Unknown), 0);
}

TEST(Codec, ReadsACaptionsNumberAndUnit)
{
    struct Case {
        const char* text;
        const char* digits;
        const char* unit;
        double value;
    };
    // Digits come back in a normal form: the comma in "-2,85" turns into a point, and the leading
    // space and zeros of " 007.5 s" go. Square brackets are taken off the unit. A point with no
    // digit after it is not part of the number, so "12. s" gives 12 with the unit ". s". A text
    // that does not start with a number, or holds a lone minus sign, gives empty strings and NaN.
    const Case cases[] = {
        {"120.50 [°C]", "120.50", "°C", 120.5},   {"-2,85°Cs/mg", "-2.85", "°Cs/mg", -2.85},
        {" 007.5 s", "7.5", "s", 7.5},             {"-0.0123mW/mg", "-0.0123", "mW/mg", -0.0123},
        {"calibrated with X", "", "", kNaN},       {"-", "", "", kNaN},
        {"12. s", "12", ". s", 12},
    };
    for (const Case& c : cases) {
        const CaptionNumber n = readCaptionNumber(c.text);
        EXPECT_EQ(n.digits, c.digits) << c.text;
        EXPECT_EQ(n.unit, c.unit) << c.text;
        expectSame(n.value, c.value, c.text);
    }
}

// ---- The message line ------------------------------------------------------------------

TEST(Codec, MessageLineCarriesTheCalibratedValueAfterItsCaption)
{
    Result area = numbers(ResultKind::Area, -2.85, {150.4, 153.1, kNaN}, 30);
    // Default CaptionUnits write temperatures in [°C] and the signal in °C, as the expected lines
    // show. messageLine reads the captions, so they have to be encoded before it is called.
    area.captions = encodeCaptions(area, {});
    EXPECT_EQ(messageLine(area), "From 150.40 [°C] to 153.10 [°C] int dT/m=-2.85°Cs/mg t=30.00 s ");
    // The value goes behind the third caption, the integral it belongs to, and before the time.
    // The warning follows at the very end of the line. The name of the calibration does not
    // appear.
    area.calibrated = calibratedAs("\xce\x94H ", "-28.57 J/g", "outside the span");
    EXPECT_EQ(messageLine(area), "From 150.40 [°C] to 153.10 [°C] int dT/m=-2.85°Cs/mg = -28.57 J/g t=30.00 s "
                                 " warning: outside the span");

    Result peak = numbers(ResultKind::PeakTemperature, 156.3, {kNaN, kNaN, kNaN}, 340);
    // A peak's line starts with its row number. The three spaces at its end come from the one
    // space written after each caption, here after the second and after the empty third and
    // fourth.
    peak.row = 7;
    peak.captions = encodeCaptions(peak, {});
    peak.calibrated = calibratedAs("T peak ", "156.90 °C (ITS-90)");
    EXPECT_EQ(messageLine(peak), "7 T= 156.30 [°C] = 156.90 °C (ITS-90) t= 340.00 s   ");

    Result tg = numbers(ResultKind::GlassTransition, 0.0123, {101, 104, 107}, kNaN);
    tg.captions = encodeCaptions(tg, {});
    // Each ITS-90 text goes behind its own temperature and the calibrated step behind the step.
    // The empty third text adds nothing, not even an equals sign, after Tg end. The literal is
    // split before "cp" because c is a hex digit and would otherwise be read as part of the escape
    // \x94.
    tg.calibrated = calibratedAs("\xce\x94" "cp ", "0.250 J/(g·K)", "", {"101.50 °C (ITS-90)", "104.50 °C (ITS-90)", ""});
    EXPECT_EQ(messageLine(tg), "Tg onset=101.00 [°C] = 101.50 °C (ITS-90) Tg mid=104.00 [°C] = 104.50 °C (ITS-90) "
                               "Tg end=107.00 [°C] step=0.0123°C/mg = 0.250 J/(g·K) ");
}

// ---- The groups the evaluations store ---------------------------------------------------

class CodecWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The evaluations work on the shared state ev, so tables and counters left by an earlier
        // test must be cleared first.
        resetState();
        ev.TEMPUNIT = "[°C]";
        // A peak over rows 1..21 at t = 100 + 0.7 r s, with a rising edge for the onset.
        ev.DATANUM1 = 21;
        for (int32_t r = 1; r <= ev.DATANUM1; ++r) {
            ev.T1[r] = 100 + 0.7 * r;
            // A triangle that is zero at rows 3 and 19 and highest at row 11, with 0.013 * 8 =
            // 0.104. The rising side is an exact straight line over rows 1 to 11.
            ev.A1[r] = r <= 11 ? 0.013 * (r - 3) : 0.013 * (19 - r);
            ev.A2[r] = 0.001 * r;
            ev.TEMP2[r] = 150 + 0.11 * r;
            // The two temperatures differ by 0.037, more than the captions' last decimal, so a
            // caption made from the wrong one would not match.
            ev.TEMP1[r] = ev.TEMP2[r] - 0.037;
        }
    }
    static CaptionUnits units() { return {ev.TEMPUNIT, ev.DTUNIT}; }
    // The result with its numbers unrounded and its captions where the group stored hangs
    // them: the texts are the codec's.
    static Result hungAs(Result r, const TEXTSTYPE& stored)
    {
        // Takes over INDEX, Y and B from the stored group but blanks the heads and texts. When the
        // encoded group then equals the stored one, its words were made from the numbers and not
        // copied along.
        r.captions = stored;
        for (int k = 1; k <= 4; ++k) r.captions.HEAD[k] = r.captions.STR[k] = "";
        return r;
    }
};

TEST_F(CodecWriters, AreaOnsetAndPeakTemperatureStoreTheCodecsGroups)
{
    // The marks are given in reverse on purpose. The area orders them itself, so the group runs
    // from row 3 to row 14 and its time is 11 steps of 0.7 s, 7.7 s.
    ev.INDEX1 = 14;
    ev.INDEX2 = 3;
    const EvalOutcome area = areaResult(ev);
    ASSERT_EQ(area.status, EvalOutcome::Status::Stored);
    // Built from the unrounded value that the evaluation returns. The stored group must equal the
    // codec's in texts and positions alike.
    const Result a = hungAs(numbers(ResultKind::Area, area.value, {ev.TEMP2[3], ev.TEMP2[14], kNaN}, ev.T1[14] - ev.T1[3]),
                            ev.TEXTS[1]);
    EXPECT_EQ(encodeCaptions(a, units()), ev.TEXTS[1]);
    EXPECT_EQ(messageLine(decodeGroup(ev.TEXTS[1])), area.message);

    // Rows 4 to 10 lie on the straight rising side. The area stored no line, so the onset's is
    // LINES[1], while its captions are the second group.
    ev.INDEX1 = 4;
    ev.INDEX2 = 10;
    const EvalOutcome onset = onsetResult(ev);
    ASSERT_EQ(onset.status, EvalOutcome::Status::Stored);
    const Result o = hungAs(numbers(ResultKind::Onset, onset.value, {kNaN, kNaN, kNaN}, ev.LINES[1].T0), ev.TEXTS[2]);
    EXPECT_EQ(encodeCaptions(o, units()), ev.TEXTS[2]);
    EXPECT_EQ(messageLine(decodeGroup(ev.TEXTS[2])), onset.message);

    ev.INDEX1 = 11;
    const EvalOutcome peak = tmaxResult(ev);
    ASSERT_EQ(peak.status, EvalOutcome::Status::Stored);
    Result p = hungAs(numbers(ResultKind::PeakTemperature, peak.value, {kNaN, kNaN, kNaN}, ev.T1[11]), ev.TEXTS[3]);
    EXPECT_EQ(encodeCaptions(p, units()), ev.TEXTS[3]);
    // The peak's message begins with the row number, which stands in none of its caption texts. It
    // is therefore set here before the lines are compared.
    p.row = peak.row;
    p.captions = ev.TEXTS[3];
    EXPECT_EQ(messageLine(p), peak.message);

    // The tables keep the three results beside their groups, with their numbers unrounded.
    ASSERT_EQ(ev.results.size(), 3u);
    EXPECT_EQ(ev.results[0].value, area.value);
    EXPECT_EQ(ev.results[0].marks, (std::vector<int32_t>{3, 14}));
    // An area's peak row is looked for only where it is needed (a calibrated value).
    EXPECT_EQ(ev.results[0].peakRow, 0);
    EXPECT_TRUE(std::isnan(ev.results[0].peakTemperature));
    EXPECT_EQ(ev.results[1].value, onset.value);
    EXPECT_EQ(ev.results[2].kind, ResultKind::PeakTemperature);
    // The results are counted from 0 and the groups in TEXTS from 1, so result g - 1 belongs to
    // group g.
    for (int g = 1; g <= 3; ++g) EXPECT_EQ(ev.results[static_cast<std::size_t>(g - 1)].captions, ev.TEXTS[g]);

    // What the tables now hold reads back as the three results with their marks.
    const std::vector<Result> read = decodeEvaluation(runOfState(ev).evaluation);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].kind, ResultKind::Area);
    EXPECT_EQ(read[0].marks, (std::vector<int32_t>{3, 14}));
    EXPECT_EQ(read[1].kind, ResultKind::Onset);
    EXPECT_EQ(read[1].marks, (std::vector<int32_t>{4, 10}));
    EXPECT_EQ(read[2].kind, ResultKind::PeakTemperature);
    EXPECT_EQ(read[2].marks, (std::vector<int32_t>{11}));
}

TEST_F(CodecWriters, SplitPartsStoreTheAreasGroups)
{
    // The split works on the rows of an area evaluated before, kept in AREAROW1 and AREAROW2. They
    // are set directly here, so no area group precedes the two parts.
    ev.AREAROW1 = 3;
    ev.AREAROW2 = 19;
    SplitOutcome::Status why{};
    const EvalOutcome split = splitResult(ev, 11, why);
    ASSERT_EQ(split.status, EvalOutcome::Status::Stored);
    // The same split worked out directly from the curve gives the unrounded parts. Both parts
    // share row 11: the first ends there and the second starts there.
    const SplitOutcome s = splitArea(ev.T1, ev.A1, 3, 19, 11);
    const Result first = hungAs(numbers(ResultKind::SplitPart, s.part1, {ev.TEMP2[3], ev.TEMP2[11], kNaN}, ev.T1[11] - ev.T1[3]),
                                ev.TEXTS[1]);
    const Result second = hungAs(
        numbers(ResultKind::SplitPart, s.part2, {ev.TEMP2[11], ev.TEMP2[19], kNaN}, ev.T1[19] - ev.T1[11]), ev.TEXTS[2]);
    EXPECT_EQ(encodeCaptions(first, units()), ev.TEXTS[1]);
    EXPECT_EQ(encodeCaptions(second, units()), ev.TEXTS[2]);
    // The split's message is the two parts' lines joined by "| ".
    EXPECT_EQ(messageLine(decodeGroup(ev.TEXTS[1])) + "| " + messageLine(decodeGroup(ev.TEXTS[2])), split.message);
    // The captions of a part are those of an area, so the kind SplitPart is lost in the group.
    // Only the result kept in the state still has it.
    EXPECT_EQ(decodeGroup(ev.TEXTS[2]).kind, ResultKind::Area);
    ASSERT_EQ(ev.results.size(), 2u);
    EXPECT_EQ(ev.results[0].kind, ResultKind::SplitPart);
    EXPECT_EQ(ev.results[0].value + ev.results[1].value, s.whole);
}

// ---- A saved evaluation's tables ---------------------------------------------------------

TEXTSTYPE groupOf(ResultKind kind)
{
    // Gives each kind the same calibrated value, but only the kinds Calibrated and CalibratedTg
    // write it into their captions. The numbers stay unset, since the tests using these groups
    // look at kinds, marks and calibrated texts.
    Result r;
    r.kind = kind;
    r.calibrated = calibratedAs("T onset ", "157.00 °C (ITS-90)", "", {"a", "b", "c"});
    return encodeCaptions(r, {});
}

TEST(CodecTables, GivesEachResultItsMarksAroundAGroupOfUnknownKind)
{
    TEXTSTYPE unknown;
    unknown.HEAD[1] = "Width=";
    RunEvaluation e;
    //   marks:  a a o o | ? ? ? | p p? -> area 1 2, onset 3 4, unknown, peak 9
    e.markers = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Marks are dealt from the front up to the unknown group, and from the back for the groups
    // behind it. The Calibrated group takes none. The peak temperature, being last, needs one mark
    // and gets the last, 9, while 5 to 8 go to no result.
    e.texts = {groupOf(ResultKind::Area), groupOf(ResultKind::Onset), groupOf(ResultKind::Calibrated), unknown,
               groupOf(ResultKind::PeakTemperature)};
    const std::vector<Result> r = decodeEvaluation(e);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].marks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(r[1].marks, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(r[2].marks.empty());
    EXPECT_TRUE(r[3].marks.empty());
    EXPECT_EQ(r[4].marks, (std::vector<int32_t>{9}));
    // The calibrated group's value is the onset's.
    EXPECT_FALSE(r[0].calibrated);
    ASSERT_TRUE(r[1].calibrated);
    EXPECT_EQ(r[1].calibrated->text, "157.00 °C (ITS-90)");

    // Between two unknown groups no mark is known; a table shorter than the kinds ask for
    // gives what it holds.
    e.texts = {unknown, groupOf(ResultKind::Area), unknown, groupOf(ResultKind::Area)};
    e.markers = {5};
    const std::vector<Result> between = decodeEvaluation(e);
    EXPECT_TRUE(between[1].marks.empty());
    EXPECT_EQ(between[3].marks, (std::vector<int32_t>{5}));
}

TEST(CodecTables, GivesAGlassTransitionItsCalibratedTemperatures)
{
    RunEvaluation e;
    e.markers = {2, 8};
    // Both calibrated groups belong to the glass transition before them. The first supplies the
    // text and the second the three ITS-90 temperatures, joined in one calibrated value on r[0].
    // Neither uses up a mark.
    e.texts = {groupOf(ResultKind::GlassTransition), groupOf(ResultKind::Calibrated), groupOf(ResultKind::CalibratedTg)};
    const std::vector<Result> r = decodeEvaluation(e);
    ASSERT_TRUE(r[0].calibrated);
    EXPECT_EQ(r[0].calibrated->text, "157.00 °C (ITS-90)");
    EXPECT_EQ(r[0].calibrated->its90, (std::array<std::string, 3>{"a", "b", "c"}));
    EXPECT_EQ(r[0].marks, (std::vector<int32_t>{2, 8}));
}

// ---- The saved fixtures ------------------------------------------------------------------

struct FixtureCase {
    const char* file;  // below tests/fixtures
    std::vector<ResultKind> kinds;
    // One list for each result, in the order of kinds. The test reads kinds, marks and values by
    // the same position, so the three must have equal lengths.
    std::vector<std::vector<int32_t>> marks;
    std::vector<double> values;
    bool pointDecimals;  // written under a "." locale: its captions encode back as they stand
};

class CodecFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(CodecFixtures, ReadsTheSavedGroupsUnchanged)
{
    // The type below is written ::Run because inside a test body plain Run would name the member
    // function of testing::Test.
    const FixtureCase& c = GetParam();
    ::Run run;
    const SavedFileCheck check = readSavedRun(std::string(FIXTURES_DIR) + "/" + c.file, run);
    ASSERT_TRUE(check.opened && check.firstLineRight && !check.damaged);
    const std::vector<Result> results = decodeRun(run);
    // Stops the test on a different count, since the loop uses the same position in the expected
    // lists.
    ASSERT_EQ(results.size(), c.kinds.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        EXPECT_EQ(r.kind, c.kinds[i]) << i;
        EXPECT_EQ(r.marks, c.marks[i]) << i;
        EXPECT_EQ(r.value, c.values[i]) << i;
        EXPECT_EQ(r.captions, run.evaluation.texts[i]) << i;
        // The encoder writes decimal points, so captions saved with commas can be decoded but
        // would not come back letter for letter.
        if (c.pointDecimals) {
            EXPECT_EQ(encodeCaptions(r, {}), run.evaluation.texts[i]) << i;
        }
    }
}

// The values are those shown in the saved captions, already rounded. The last row holds no results
// at all and must decode to an empty list, not to an error.
const FixtureCase kFixtureCases[] = {
    {"saved/run07.da$",
     {ResultKind::Area, ResultKind::Onset, ResultKind::PeakTemperature},
     {{1, 2}, {1, 2}, {2}},
     {0.02, 25.13, 25.43},
     true},
    {"report/textout_moved.da$",
     {ResultKind::Area, ResultKind::Onset, ResultKind::PeakTemperature},
     {{3, 9}, {4, 6}, {7}},
     {-2.85, 154.05, 156.3},
     true},
    {"report/comma_captions.da$", {ResultKind::PeakTemperature}, {{2}}, {231.93}, false},
    {"report/no_results.da$", {}, {}, {}, true},
};

// Test names may hold only letters, digits and underscores, so the other characters of the path
// are dropped: "saved/run07.da$" becomes "savedrun07da". Names must still differ after that.
INSTANTIATE_TEST_SUITE_P(All, CodecFixtures, ::testing::ValuesIn(kFixtureCases), [](const auto& info) {
    std::string name = info.param.file;
    std::string out;
    // The cast is needed because std::isalnum is undefined for a negative char.
    for (const char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    return out;
});

TEST(CodecFixtures, FindsAnAreasPeakRowOnTheCurve)
{
    ::Run run;
    ASSERT_TRUE(readSavedRun(std::string(FIXTURES_DIR) + "/report/textout_moved.da$", run).opened);
    // Decoding the whole run, not just its evaluation, gives access to the curve on which the peak
    // row is found. The area is the first result and has marks 3 and 9.
    const Result area = decodeRun(run)[0];
    ASSERT_GE(area.peakRow, 3);
    ASSERT_LE(area.peakRow, 9);
    // The peak is the row with the largest absolute dT, so a peak below the baseline counts as
    // well. Rows are counted from 1 and the run's columns from 0, hence the - 1.
    for (int32_t r = 3; r <= 9; ++r) EXPECT_LE(std::fabs(run.dT[r - 1]), std::fabs(run.dT[area.peakRow - 1]));
    EXPECT_EQ(area.peakTemperature, run.sampleTemp[area.peakRow - 1]);
    // Marks beyond the rows give none.
    run.evaluation.markers[1] = run.rows + 1;
    EXPECT_EQ(decodeRun(run)[0].peakRow, 0);
    EXPECT_TRUE(std::isnan(decodeRun(run)[0].peakTemperature));
}

}  // namespace
