// The recipe document: its JSON text, and the reading of it with a reason for every
// refusal.
#include "core/io/recipe.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "core/io/atomicwrite.h"
#include "core/io/calibrationfile.h"
#include "core/io/filebytes.h"
#include "core/io/json.h"

namespace {

// Upper limit, 1,048,576 bytes, that readRecipe hands to readOwnDocument. parseRecipe has no
// length check of its own.
constexpr std::size_t kMaxRecipeBytes = 1 << 20;

// Ties one result kind to its two texts. Each array includes the closing zero, so a text may have
// at most 23 characters.
struct KindName {
    RecipeResult::Kind kind;
    // Arrays, not pointers: the table then needs no relocation and stays read-only data.
    char name[24];   // in the document
    char words[24];  // in messages
};
// Two rows share the name "peak_temperature", so a name from a document does not settle the kind;
// Reader::result decides by the members present. A kind without a row here would get no text in
// recipeKindName and no value after "kind" in recipeJson.
constexpr KindName kKinds[] = {
    {RecipeResult::Kind::Area, "area", "peak area"},
    {RecipeResult::Kind::Onset, "onset", "onset"},
    {RecipeResult::Kind::PeakAt, "peak_temperature", "peak temperature"},
    {RecipeResult::Kind::PeakBetween, "peak_temperature", "peak temperature"},
    {RecipeResult::Kind::GlassTransition, "glass_transition", "glass transition"},
    {RecipeResult::Kind::Split, "split", "split"},
};

// Indexed by the value of RecipeBaselineKind, in both directions: Reader::baseline casts the index
// to the enum and recipeJson casts the enum to the index. The order here must therefore follow the
// enum's.
constexpr char kBaselineNames[][12] = {"straight", "curved", "sigmoidal"};

// Refusal of the members of an object that are not among `known`.
std::string unknownMember(const JsonValue& o, std::initializer_list<std::string_view> known,
                          const std::string& where)
{
    // `o` must hold an object; baseline and result test isObject before they call this. The first
    // unknown name in the object's own order is the one reported.
    for (const auto& [name, value] : std::get<JsonValue::Object>(o.v)) {
        bool found = false;
        for (std::string_view k : known) found = found || name == k;
        if (!found) return where + " holds \"" + name + "\", which this program does not know";
    }
    return {};
}

// Reads the document's parts; the first fault met stays in `error`.
struct Reader {
    // Empty means no fault so far. parseRecipe goes on after a failed part and looks at this text
    // at the end, so it decides whether a recipe is handed back.
    std::string error;

    // Returns false in every case, so a caller can record the reason and leave in one statement. A
    // later reason is dropped: with both axis and baseline missing, the message names the axis.
    bool fail(std::string why)
    {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // `v` may be null, which lets callers pass the outcome of member() straight in. `p` is set
    // only on success.
    bool point(const JsonValue* v, const std::string& what, RecipePoint& p)
    {
        if (!v) return fail(what + " is missing");
        if (const std::string* s = v->string()) {
            if (*s == "first") p = RecipePoint::first();
            else if (*s == "last") p = RecipePoint::last();
            else return fail(what + " is \"" + *s + "\": give a number, \"first\" or \"last\"");
            return true;
        }
        const double* d = v->number();
        if (!d || !std::isfinite(*d)) return fail(what + " is no number");
        p = RecipePoint::at(*d);
        return true;
    }

    // Reads an array of exactly two points and keeps their order from the document. When the
    // second point fails, `a` has already been set, so the targets count only after true.
    bool twoPoints(const JsonValue& o, const char* name, const std::string& what, RecipePoint& a,
                   RecipePoint& b)
    {
        const JsonValue* v = o.member(name);
        if (!v) return fail(what + " lacks its \"" + name + "\"");
        const JsonValue::Array* arr = v->array();
        if (!arr || arr->size() != 2) return fail(what + ": \"" + name + "\" must hold two points");
        // The second point is read only when the first one was good.
        return point(&(*arr)[0], what + ": its first point", a) &&
               point(&(*arr)[1], what + ": its second point", b);
    }

    // Reads kind, points and the optional handles, in that order, because whether handles are
    // allowed depends on the kind just read. Without "handles", b.handles stays as it was.
    bool baseline(const JsonValue* v, RecipeBaseline& b)
    {
        if (!v || !v->isObject()) return fail("the recipe lacks its \"baseline\"");
        if (std::string why = unknownMember(*v, {"kind", "points", "handles"}, "the baseline"); !why.empty())
            return fail(why);
        const JsonValue* kind = v->member("kind");
        if (!kind || !kind->string()) return fail("the baseline lacks its \"kind\"");
        bool known = false;
        for (int k = 0; k < 3; ++k)
            if (*kind->string() == kBaselineNames[k]) {
                b.kind = static_cast<RecipeBaselineKind>(k);
                known = true;
            }
        if (!known)
            return fail("the baseline's kind \"" + *kind->string() +
                        "\" is not known: give straight, curved or sigmoidal");
        if (!twoPoints(*v, "points", "the baseline", b.from, b.to)) return false;
        if (const JsonValue* h = v->member("handles")) {
            // Handles on a straight or sigmoidal baseline are refused rather than ignored, which
            // matches recipeJson: it writes them for the curved kind alone.
            if (b.kind != RecipeBaselineKind::Curved) return fail("only a curved baseline has \"handles\"");
            const JsonValue::Array* arr = h->array();
            if (!arr || arr->size() != 3) return fail("the baseline's \"handles\" must hold three numbers");
            for (std::size_t k = 0; k < 3; ++k) {
                const double* d = (*arr)[k].number();
                if (!d || !std::isfinite(*d)) return fail("the baseline's \"handles\" must hold three numbers");
                b.handles[k] = *d;
            }
        }
        return true;
    }

    // Reads one entry of "results". `index` counts from 0 and messages count from 1, so index 2 is
    // reported as "result 3". `areaBefore` tells whether an earlier entry was an area, which a
    // split needs. Each kind has its own list of permitted members, so "at" on an onset is
    // refused.
    bool result(const JsonValue& v, std::size_t index, bool areaBefore, RecipeResult& r)
    {
        const std::string what = "result " + std::to_string(index + 1);
        if (!v.isObject()) return fail(what + " is no object");
        const JsonValue* kind = v.member("kind");
        if (!kind || !kind->string()) return fail(what + " lacks its \"kind\"");
        const std::string& k = *kind->string();
        if (k == "area" || k == "onset") {
            r.kind = k == "area" ? RecipeResult::Kind::Area : RecipeResult::Kind::Onset;
            if (std::string why = unknownMember(v, {"kind", "points"}, what); !why.empty()) return fail(why);
            return twoPoints(v, "points", what + " (" + k + ")", r.from, r.to);
        }
        if (k == "peak_temperature") {
            if (std::string why = unknownMember(v, {"kind", "at", "peak_between"}, what); !why.empty())
                return fail(why);
            const bool at = v.member("at") != nullptr, between = v.member("peak_between") != nullptr;
            // Equal flags mean that both members are there or neither is; exactly one must be
            // given, and it selects PeakAt or PeakBetween.
            if (at == between)
                return fail(what + " (peak_temperature) needs either \"at\" a point or \"peak_between\" two");
            r.kind = at ? RecipeResult::Kind::PeakAt : RecipeResult::Kind::PeakBetween;
            // PeakAt uses `from` alone; `to` keeps its initial value.
            if (at) return point(v.member("at"), what + " (peak_temperature): its point", r.from);
            return twoPoints(v, "peak_between", what + " (peak_temperature)", r.from, r.to);
        }
        if (k == "glass_transition") {
            r.kind = RecipeResult::Kind::GlassTransition;
            if (std::string why = unknownMember(v, {"kind", "points", "stretches_percent"}, what); !why.empty())
                return fail(why);
            if (!twoPoints(v, "points", what + " (glass_transition)", r.from, r.to)) return false;
            // Optional: without this member r.stretches keeps the values it was created with.
            if (const JsonValue* s = v.member("stretches_percent")) {
                const JsonValue::Array* arr = s->array();
                // The size is tested before the element is taken, so a missing, short or long
                // array ends as a null `d` and is refused. The floor comparison rejects fractions:
                // 30.5 differs from 30. Both limits are themselves allowed.
                const auto percent = [&](std::size_t i, int& out) {
                    const double* d = arr && arr->size() == 2 ? (*arr)[i].number() : nullptr;
                    if (!d || *d != std::floor(*d) || *d < kGlassStretchMinPercent || *d > kGlassStretchMaxPercent)
                        return false;
                    out = static_cast<int>(*d);
                    return true;
                };
                if (!percent(0, r.stretches.beforePercent) || !percent(1, r.stretches.afterPercent))
                    return fail(what + " (glass_transition): \"stretches_percent\" must hold two whole numbers from " +
                                std::to_string(kGlassStretchMinPercent) + " to " +
                                std::to_string(kGlassStretchMaxPercent));
            }
            return true;
        }
        if (k == "split") {
            r.kind = RecipeResult::Kind::Split;
            if (std::string why = unknownMember(v, {"kind", "at"}, what); !why.empty()) return fail(why);
            // The area need not be the entry directly before: area, onset, split is accepted,
            // while onset, split is refused.
            if (!areaBefore) return fail(what + " (split) divides the last area, and no area comes before it");
            const JsonValue* at = v.member("at");
            // Tested ahead of point(), which would refuse "valley" because the only texts it takes
            // are "first" and "last". A missing "at" falls through to point(), which reports it.
            if (at && at->string() && *at->string() == "valley") {
                r.atValley = true;
                return true;
            }
            return point(at, what + " (split): its \"at\" (\"valley\" or a point)", r.from);
        }
        return fail(what + " is of the kind \"" + k +
                    "\", which this program does not know: give area, onset, peak_temperature, "
                    "glass_transition or split");
    }
};

// The counterpart of Reader::point: a fixed value is written as a bare number, an end of the data
// as the quoted text "first" or "last".
void appendPoint(std::string& out, const RecipePoint& p)
{
    if (p.end == RecipePoint::End::None) out += jsonNumber(p.value);
    else jsonString(out, recipePointText(p));
}

// Begins with a comma, so it can only follow another member of an object that is still open.
void appendPoints(std::string& out, const char* name, const RecipePoint& a, const RecipePoint& b)
{
    out += ", \"";
    out += name;
    out += "\": [";
    appendPoint(out, a);
    out += ", ";
    appendPoint(out, b);
    out += "]";
}

}  // namespace

// The text belongs to the constant table, so the pointer stays valid for the whole run. A kind
// without a row gives "".
const char* recipeKindName(RecipeResult::Kind kind)
{
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.words;
    return "";
}

// Gives the text without quotes; appendPoint adds them for the two ends when it writes JSON.
std::string recipePointText(const RecipePoint& p)
{
    switch (p.end) {
    case RecipePoint::End::First: return "first";
    case RecipePoint::End::Last: return "last";
    case RecipePoint::End::None: break;
    }
    return jsonNumber(p.value);
}

// Builds the text by hand in a fixed order of members. Range, filter passes, handles and
// calibration are left out when unset, and parseRecipe accepts their absence. Names and members
// must stay in step with the Reader, which refuses any member it does not know.
std::string recipeJson(const Recipe& r)
{
    std::string out = "{\n  \"format\": ";
    jsonString(out, kRecipeFormat);
    out += ",\n  \"version\": " + std::to_string(kRecipeVersion) + ",\n  \"name\": ";
    jsonString(out, r.name);
    out += ",\n  \"axis\": ";
    jsonString(out, r.axis == RecipeAxis::Time ? "time" : "temperature");
    if (r.range) {
        out += ",\n  \"range\": [";
        appendPoint(out, (*r.range)[0]);
        out += ", ";
        appendPoint(out, (*r.range)[1]);
        out += "]";
    }
    if (r.filterPasses > 0) out += ",\n  \"filter_passes\": " + std::to_string(r.filterPasses);
    out += ",\n  \"baseline\": {\"kind\": ";
    jsonString(out, kBaselineNames[static_cast<int>(r.baseline.kind)]);
    appendPoints(out, "points", r.baseline.from, r.baseline.to);
    // The comparison with zero is exact: one handle that differs from 0 is enough for all three to
    // be written.
    if (r.baseline.kind == RecipeBaselineKind::Curved && r.baseline.handles != std::array<double, 3>{0, 0, 0})
        out += ", \"handles\": [" + jsonNumber(r.baseline.handles[0]) + ", " + jsonNumber(r.baseline.handles[1]) +
               ", " + jsonNumber(r.baseline.handles[2]) + "]";
    out += "},\n  \"results\": [";
    for (std::size_t i = 0; i < r.results.size(); ++i) {
        const RecipeResult& x = r.results[i];
        // The comma goes before every entry but the first, so none trails after the last.
        out += i ? ",\n    {\"kind\": " : "\n    {\"kind\": ";
        for (const KindName& k : kKinds)
            if (k.kind == x.kind) {
                jsonString(out, k.name);
                break;
            }
        // Writes for each kind the very members that Reader::result demands for it; PeakAt and
        // PeakBetween are told apart only here, by "at" or "peak_between".
        switch (x.kind) {
        case RecipeResult::Kind::Area:
        case RecipeResult::Kind::Onset: appendPoints(out, "points", x.from, x.to); break;
        case RecipeResult::Kind::PeakAt:
            out += ", \"at\": ";
            appendPoint(out, x.from);
            break;
        case RecipeResult::Kind::PeakBetween: appendPoints(out, "peak_between", x.from, x.to); break;
        case RecipeResult::Kind::GlassTransition:
            appendPoints(out, "points", x.from, x.to);
            out += ", \"stretches_percent\": [" + std::to_string(x.stretches.beforePercent) + ", " +
                   std::to_string(x.stretches.afterPercent) + "]";
            break;
        case RecipeResult::Kind::Split:
            out += ", \"at\": ";
            // atValley takes precedence, and x.from is then not written.
            if (x.atValley) jsonString(out, "valley");
            else appendPoint(out, x.from);
            break;
        }
        out += "}";
    }
    // An empty list closes at once as "[]"; otherwise the bracket gets a line of its own.
    out += r.results.empty() ? "]" : "\n  ]";
    if (!r.calibration.empty()) {
        out += ",\n  \"calibration\": ";
        jsonString(out, r.calibration);
    }
    out += "\n}\n";
    return out;
}

// Turns a document's text into a recipe or a reason. A document that parseOwnDocument rejects, or
// an unknown top-level member, ends the reading at once. The parts after that are read in turn
// even when one fails, the first reason being kept, and `recipe` is filled only when there is
// none.
RecipeRead parseRecipe(const std::string& text)
{
    RecipeRead read;
    const auto doc = parseOwnDocument(text, kRecipeFormat, kRecipeVersion, "recipe", read.error);
    if (!doc) return read;
    Reader in;
    if (std::string why = unknownMember(*doc, {"format", "version", "name", "axis", "range", "filter_passes",
                                               "baseline", "results", "calibration"},
                                        "the recipe");
        !why.empty()) {
        read.error = why;
        return read;
    }
    Recipe r;
    if (const JsonValue* name = doc->member("name")) {
        if (!name->string()) in.fail("the recipe's \"name\" is no text");
        else r.name = *name->string();
    }
    const JsonValue* axis = doc->member("axis");
    if (!axis || !axis->string()) in.fail("the recipe lacks its \"axis\" (\"time\" or \"temperature\")");
    else if (*axis->string() == "time") r.axis = RecipeAxis::Time;
    else if (*axis->string() == "temperature") r.axis = RecipeAxis::Temperature;
    else in.fail("the recipe's axis \"" + *axis->string() + "\" is not known: give time or temperature");
    // The range is optional, so its presence is tested first; twoPoints would report a missing one
    // as a fault. r.range is set only when both points are good.
    if (doc->member("range")) {
        std::array<RecipePoint, 2> range;
        if (in.twoPoints(*doc, "range", "the range", range[0], range[1])) r.range = range;
    }
    if (const JsonValue* f = doc->member("filter_passes")) {
        const double* d = f->number();
        // 0 and 1000 are both allowed; 2.5 is refused because its floor is 2.
        if (!d || *d != std::floor(*d) || *d < 0 || *d > 1000)
            in.fail("\"filter_passes\" must be a whole number from 0 to 1000");
        else r.filterPasses = static_cast<int>(*d);
    }
    // The returned flag is not needed, since a failure is already recorded in in.error.
    in.baseline(doc->member("baseline"), r.baseline);
    const JsonValue* results = doc->member("results");
    if (!results || !results->array()) {
        in.fail("the recipe lacks its \"results\"");
    } else {
        bool areaBefore = false;
        // Entries are read only while no fault is recorded, so a bad axis or baseline skips them
        // all.
        for (std::size_t i = 0; i < results->array()->size() && in.error.empty(); ++i) {
            RecipeResult x;
            if (!in.result((*results->array())[i], i, areaBefore, x)) break;
            // Updated after the entry is read, so a split sees only the areas that come before it.
            areaBefore = areaBefore || x.kind == RecipeResult::Kind::Area;
            r.results.push_back(x);
        }
    }
    if (const JsonValue* c = doc->member("calibration")) {
        // An empty name is refused: a recipe without a calibration lacks the member altogether, as
        // recipeJson writes it.
        if (!c->string() || c->string()->empty()) in.fail("the recipe's \"calibration\" is no calibration's name");
        else r.calibration = *c->string();
    }
    if (!in.error.empty()) {
        read.error = in.error;
        return read;
    }
    read.recipe = std::move(r);
    return read;
}

RecipeRead readRecipe(const std::string& path)
{
    RecipeRead read;
    std::string text;
    if (!readOwnDocument(path, kMaxRecipeBytes, "recipe", text, read.error)) return read;
    return parseRecipe(text);
}

std::string recipeFolder()
{
    // An empty data folder is passed on as empty; appending to it would give "/recipes" at the
    // root of the file system.
    const std::string data = dataFolder();
    return data.empty() ? data : data + "/recipes";
}

std::optional<std::string> recipePath(const std::string& nameOrPath, std::string& error)
{
    return namedDocumentPath(nameOrPath, recipeFolder(), "recipe", error);
}

// Returns an empty text on success, otherwise the system's words for the error number. The recipe
// is written as given, without the checks that parseRecipe makes.
std::string writeRecipe(const std::string& path, const Recipe& recipe)
{
    AtomicWrite how;
    how.existing = ExistingFile::Replace;
    how.createFolder = true;
    const int error = writeFileAtomically(path, recipeJson(recipe), how);
    return error == 0 ? std::string() : std::string(std::strerror(error));
}
