/*
 * Finds live objects by name or path, reads their reflected fields into the Value variant, and
 * compares a Value with a literal. A field read splits the text into a known field name and a
 * leftover part, and ReadField then visits the field's pointer type and copies the value out, so a
 * Value does not follow later changes of the field. Failures are reported through an empty result
 * with `error` filled, which keeps "cannot be compared" apart from a plain false. Object lookup
 * works on full paths from PathOf, with a cheap name test in front because building a path is
 * costly. The one lasting state is the last answer remembered by Resolve.
 */
#include "app/world_query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kestrel::app {

namespace {

// A message names this many paths and then ends in ", ...", so seven matches show six paths and
// the dots. It limits the text only; FindObject still reports the full count.
constexpr std::size_t kListedCandidates = 6;
/// Names that start with this many letters of the one asked for are offered as near misses.
constexpr std::size_t kSimilarPrefix = 4;

// Fields of type float arrive here widened to double, where 0.1f has become 0.10000000149011612.
// When the value survives a round trip through float it is printed as a float, which gives "0.1"
// again; other values get the shortest text that reads back as the same double. Either form fits
// easily in 64 characters, so the error code of to_chars is not looked at.
std::string FormatNumber(double v) {
    char buf[64];
    const float f = static_cast<float>(v);
    std::to_chars_result r = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f)
                                                         : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Lower(std::string_view s) {
    // Works byte by byte on a copy. The lambda takes unsigned char because std::tolower is
    // undefined for negative values, which a plain char can hold for bytes above 127.
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool PathMatches(const std::string& full, std::string_view pattern) {
    // Full paths carry no leading slash, so it is cut off and the rest must equal the whole path:
    // "/Canvas" matches the root Canvas but not "Menu/Canvas".
    if (pattern.starts_with('/'))
        return full == pattern.substr(1);
    if (full == pattern)
        return true;
    // The character before the matched tail must be a slash, so "Pause/ResumeBtn" matches
    // "Canvas/Pause/ResumeBtn" while "use/ResumeBtn" does not. The strict size test comes first,
    // as it keeps the index below from wrapping under zero.
    return full.size() > pattern.size() && full.ends_with(pattern) &&
           full[full.size() - pattern.size() - 1] == '/';
}

/// Whether an object of this name can have a path that ends in `suffix`: its path ends in its
/// name, so one of the two ends the other. Tested before building a path (a walk up the
/// hierarchy and a new string) for each object of the world.
bool MayEndWith(const std::string& name, std::string_view suffix) {
    // For the suffix "Pause/ResumeBtn" the name "ResumeBtn" passes by the first test; the second
    // covers a name that is itself longer than the suffix. A pass proves nothing yet (an empty
    // name passes for every suffix), so callers must still compare the real path.
    return suffix.ends_with(name) || std::string_view(name).ends_with(suffix);
}

std::string ListPaths(const std::vector<GameObject*>& objects) {
    // An empty list gives an empty string; the callers here ask only when they have something to
    // list.
    std::string out;
    for (std::size_t i = 0; i < objects.size() && i < kListedCandidates; ++i)
        out += (i ? ", " : "") + PathOf(*objects[i]);
    if (objects.size() > kListedCandidates)
        out += ", ...";
    return out;
}

RefValue RefOf(const RefBase& ref) {
    RefValue v;
    // A reference may point at a GameObject or at a Component, and the latter is described by the
    // object that carries it. A null reference fails both casts, since dynamic_cast of a null
    // pointer gives null, and leaves `v` at its default of null = true. The same happens for an
    // object of another kind.
    Object* o = ref.object();
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(o))
            go = c->gameObject();
    }
    if (go) {
        v.null = false;
        v.name = go->name;
        v.path = PathOf(*go);
    }
    return v;
}

std::optional<Value> VectorPart(Vector3 v, std::string_view part, std::string& error) {
    // An empty part means the whole vector. Components are widened to double because Value has a
    // single number type.
    if (part.empty())
        return Value(v);
    if (part == "x")
        return Value(static_cast<double>(v.x));
    if (part == "y")
        return Value(static_cast<double>(v.y));
    if (part == "z")
        return Value(static_cast<double>(v.z));
    if (part == "magnitude")
        return Value(static_cast<double>(v.magnitude()));
    error = "a vector has the parts .x .y .z and .magnitude, not ." + std::string(part);
    return std::nullopt;
}

std::optional<Value> QuaternionPart(Quaternion q, std::string_view part, std::string& error) {
    if (part.empty())
        return Value(q);
    if (part == "x")
        return Value(static_cast<double>(q.x));
    if (part == "y")
        return Value(static_cast<double>(q.y));
    if (part == "z")
        return Value(static_cast<double>(q.z));
    // These are the raw quaternion components, not the Euler angles that FormatValue prints for
    // the same rotation.
    if (part == "w")
        return Value(static_cast<double>(q.w));
    error = "a rotation has the parts .x .y .z .w (its quaternion), not ." + std::string(part);
    return std::nullopt;
}

std::optional<Value> ColorPart(Color c, std::string_view part, std::string& error) {
    if (part.empty())
        return Value(c);
    if (part == "r")
        return Value(static_cast<double>(c.r));
    if (part == "g")
        return Value(static_cast<double>(c.g));
    if (part == "b")
        return Value(static_cast<double>(c.b));
    if (part == "a")
        return Value(static_cast<double>(c.a));
    // Reached for an unknown part; the message lists the valid ones so that a mistyped scenario
    // can be corrected from it.
    error = "a colour has the parts .r .g .b .a, not ." + std::string(part);
    return std::nullopt;
}

/// "[i]" or ".length" of a list of `size` elements; `element(i)` reads one.
template <class Element>
std::optional<Value> ListPart(std::size_t size, std::string_view part, std::string& error,
                              Element element) {
    if (part == "length")
        return Value(static_cast<double>(size));
    if (part.starts_with('[') && part.ends_with(']')) {
        // Strips the two brackets: "[12]" has four characters, so substr(1, 2) leaves "12". The
        // part must end at the bracket, so an element is read whole and "[0].x" falls through to
        // the error at the end.
        const std::optional<int> i = ParseInt(part.substr(1, part.size() - 2));
        if (!i || *i < 0) {
            error = "bad list index " + std::string(part);
            return std::nullopt;
        }
        // Negative indexes were turned away above, so the cast cannot wrap round to a huge number.
        // With three elements, index 2 is the last one accepted.
        if (static_cast<std::size_t>(*i) >= size) {
            error = "list index " + std::to_string(*i) + " is out of range (the list has " +
                    std::to_string(size) + ")";
            return std::nullopt;
        }
        return element(static_cast<std::size_t>(*i));
    }
    error = part.empty() ? "the field is a list: use [i] or .length"
                         : "a list has [i] and .length, not ." + std::string(part);
    return std::nullopt;
}

const char* KindName(const Value& v) {
    // The cases follow the order of the alternatives in Value. Reordering or inserting one there
    // changes these indexes without a compile error, so both must be edited together.
    switch (v.index()) {
        case 0:
            return "a boolean";
        case 1:
            return "a number";
        case 2:
            return "text";
        case 3:
            return "a vector";
        case 4:
            return "a rotation";
        case 5:
            return "a colour";
        default:
            return "a reference";
    }
}

bool EqualityOnly(CompareOp op, const Value& actual, std::string& error) {
    // Compare calls this before EqualityResult, which treats every operator other than == as !=.
    // Skipping this check would let < on a vector answer as if it were !=.
    if (op == CompareOp::Eq || op == CompareOp::Ne)
        return true;
    error = std::string(CompareOpText(op)) + " does not apply to " + KindName(actual) +
            " (use == or !=)";
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects

std::string PathOf(const GameObject& object) {
    // An object without a transform has no place in a hierarchy, so its bare name serves as its
    // path.
    return object.transform() ? object.transform()->path() : object.name;
}

GameObject* FindObject(World& world, std::string_view nameOrPath, std::string& error) {
    std::vector<GameObject*> found;
    // A slash anywhere makes this a path lookup, so "/Canvas" asks for a root called Canvas, while
    // "Canvas" asks for that name at any depth.
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    // The list is taken once and serves both the search and the near misses below.
    const std::vector<GameObject*> all = world.AllObjects();
    for (GameObject* o : all) {
        if (o->destroyPending())
            continue;
        // The leading slash is dropped for the quick name test only; PathMatches needs it to know
        // that the path must start at a root. The order matters for cost: PathOf runs only for
        // names that could fit.
        if (isPath ? MayEndWith(o->name,
                                nameOrPath.starts_with('/') ? nameOrPath.substr(1) : nameOrPath) &&
                         PathMatches(PathOf(*o), nameOrPath)
                   : o->name == nameOrPath)
            found.push_back(o);
    }
    if (found.size() == 1)
        return found.front();
    if (found.size() > 1) {
        // Two matches are an error rather than a silent choice of the first, so a scenario cannot
        // act on the wrong object. The listed paths show what to write instead.
        error = Quote(nameOrPath) + " is ambiguous: " + std::to_string(found.size()) +
                " objects match (" + ListPaths(found) + "); name it by a longer path";
        return nullptr;
    }
    error = std::string("no object ") + (isPath ? "at " : "named ") + Quote(nameOrPath);
    // Near misses, ignoring case: one name inside the other, or the same first letters.
    if (!isPath) {
        const std::string want = Lower(nameOrPath);
        std::vector<GameObject*> near;
        for (GameObject* o : all) {
            if (o->destroyPending())
                continue;
            const std::string have = Lower(o->name);
            const std::size_t n = std::min(have.size(), want.size());
            std::size_t common = 0;
            // Counts the equal leading letters. "PauseBtn" against "PauseButton" shares "pauseb",
            // which is 6 and passes the limit of 4 although neither name contains the other.
            // Stopping at the shorter length keeps both indexes in range.
            while (common < n && have[common] == want[common])
                ++common;
            if (have.find(want) != std::string::npos || want.find(have) != std::string::npos ||
                common >= kSimilarPrefix)
                near.push_back(o);
        }
        if (!near.empty())
            error += " (similar: " + ListPaths(near) + ")";
    }
    return nullptr;
}

ObjectAddress AddressOf(World& world, const GameObject& object) {
    ObjectAddress a;
    a.path = PathOf(object);
    // The rank is the number of live objects with the same path that come earlier in AllObjects,
    // so the third of three "List/Item" objects gets rank 2. Resolve counts with the same filter
    // and order; a change to one must be made in the other, or stored addresses lead to different
    // objects.
    for (GameObject* o : world.AllObjects()) {
        if (o == &object)
            break;
        if (!o->destroyPending() && MayEndWith(o->name, a.path) && PathOf(*o) == a.path)
            ++a.rank;
    }
    return a;
}

GameObject* Resolve(World& world, const ObjectAddress& address) {
    // The last answer holds while no object has come or gone and it keeps its path (the
    // autopilot's vehicle is resolved again at every frame of a drive).
    struct Last {
        const World* world = nullptr;
        ObjectAddress address;
        Ref<GameObject> object;
        std::size_t objects = 0;
    };
    // One entry shared by all callers: asking for two addresses in turn replaces it each time and
    // scans the world again.
    static Last last;
    // Taken before the scan, and stored with the answer below as the mark that the next call
    // compares.
    const std::size_t objects = detail::LiveObjectCount();
    // Cheap tests run first and the path is rebuilt last. The handle is tested before it is
    // followed. Rebuilding the path catches an object that was renamed or moved to another parent,
    // which leaves the object count unchanged.
    if (last.world == &world && last.objects == objects && last.address.rank == address.rank &&
        last.address.path == address.path && last.object && !last.object->destroyPending() &&
        PathOf(*last.object) == address.path)
        return last.object.get();
    int rank = 0;
    for (GameObject* o : world.AllObjects()) {
        if (o->destroyPending() || !MayEndWith(o->name, address.path) || PathOf(*o) != address.path)
            continue;
        // The counter goes up for each match, whether or not it is the wanted one: for rank 1 the
        // first match compares 0 and the second compares 1 and is returned. With fewer matches
        // than the rank asks for, the result is nullptr and the remembered entry stays as it was.
        if (rank++ == address.rank) {
            last = {&world, address, Ref<GameObject>(o), objects};
            return o;
        }
    }
    return nullptr;
}

Component* FindComponent(const GameObject& object, std::string_view typeName) {
    for (const auto& c : object.components()) {
        // A component being destroyed is passed over, so a replacement of the same class further
        // along the list is found.
        if (!c->destroyPending() && typeName == c->TypeName())
            return c.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Values

std::string FormatValue(const Value& value) {
    // The branch is chosen at compile time for each alternative; the last else takes what remains,
    // RefValue.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, double>) {
                return FormatNumber(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // Text is put in quotes without escaping what is inside, so an empty text shows as
                // a pair of quotes and text "5" can be told from the number 5.
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, Vector3>) {
                return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " +
                       FormatNumber(v.z) + ")";
            } else if constexpr (std::is_same_v<T, Quaternion>) {
                // Euler angles are easier to read in a message than four quaternion components,
                // and three numbers are also a form Compare accepts for a rotation.
                const Vector3 e = v.eulerAngles();
                return "euler (" + FormatNumber(e.x) + ", " + FormatNumber(e.y) + ", " +
                       FormatNumber(e.z) + ")";
            } else if constexpr (std::is_same_v<T, Color>) {
                return "#" + ColorUtility::ToHtmlStringRGBA(v);
            } else {
                return v.null ? std::string("null") : v.path;
            }
        },
        value);
}

std::optional<Value> ReadField(const FieldPtr& field, std::string_view part, std::string& error) {
    // For fields that have no parts. Refusing a leftover part makes "speed.x" on a number an error
    // instead of quietly reading the number.
    auto scalarOnly = [&](Value v) -> std::optional<Value> {
        if (!part.empty()) {
            error = "the field has no part ." + std::string(part);
            return std::nullopt;
        }
        return v;
    };
    return std::visit(
        [&](const auto& p) -> std::optional<Value> {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, bool*>) {
                return scalarOnly(*p);
            } else if constexpr (std::is_same_v<P, int*> || std::is_same_v<P, float*> ||
                                 std::is_same_v<P, double*>) {
                // Integers and both float types become double, so Compare needs a single branch
                // for numbers.
                return scalarOnly(static_cast<double>(*p));
            } else if constexpr (std::is_same_v<P, std::string*>) {
                // The size counts bytes, so a letter that takes two bytes in UTF-8 counts twice.
                if (part == "length")
                    return Value(static_cast<double>(p->size()));
                return scalarOnly(*p);
            } else if constexpr (std::is_same_v<P, Vector2*>) {
                // A third component of zero leaves the magnitude unchanged and lets ".z" read as
                // 0.
                return VectorPart(Vector3(p->x, p->y, 0.0f), part, error);
            } else if constexpr (std::is_same_v<P, Vector3*>) {
                return VectorPart(*p, part, error);
            } else if constexpr (std::is_same_v<P, Quaternion*>) {
                return QuaternionPart(*p, part, error);
            } else if constexpr (std::is_same_v<P, Color*>) {
                return ColorPart(*p, part, error);
            } else if constexpr (std::is_same_v<P, RefBase*>) {
                return scalarOnly(RefOf(*p));
            } else if constexpr (std::is_same_v<P, std::vector<int>*> ||
                                 std::is_same_v<P, std::vector<float>*>) {
                return ListPart(p->size(), part, error,
                                [&](std::size_t i) { return Value(static_cast<double>((*p)[i])); });
            } else if constexpr (std::is_same_v<P, std::vector<std::string>*>) {
                return ListPart(p->size(), part, error,
                                [&](std::size_t i) { return Value((*p)[i]); });
            } else if constexpr (std::is_same_v<P, std::vector<Vector3>*>) {
                return ListPart(p->size(), part, error,
                                [&](std::size_t i) { return Value((*p)[i]); });
            } else {
                // A new alternative in FieldPtr without a branch above stops the build here
                // instead of being read as a list of references.
                static_assert(std::is_same_v<P, RefListView>);
                return ListPart(p.size(), part, error,
                                [&](std::size_t i) { return Value(RefOf(*p.at(i))); });
            }
        },
        field);
}

namespace {

/// Splits "name.part" / "name[i]" against the names a lookup knows, longest name first.
template <class Find>
std::optional<Value> ReadByLongestName(std::string_view path, std::string& error, Find find,
                                       const std::string& owner) {
    // For "colors.normalColor.r" the whole text is tried first, then "colors.normalColor" with
    // ".r" left over, and only then "colors". Trying the longest first keeps a field with a dot in
    // its name from being taken for a part of a shorter one.
    std::size_t cut = path.size();
    while (true) {
        const std::string_view name = path.substr(0, cut);
        if (std::optional<FieldPtr> f = find(name)) {
            // The dot is dropped but a bracket stays: "r" reaches ReadField for ".r", while "[2]"
            // arrives whole, as ListPart expects.
            std::string_view part = path.substr(cut);
            if (part.starts_with('.'))
                part.remove_prefix(1);
            // The first known name settles the lookup. A bad part is then reported by ReadField,
            // and no shorter name is tried.
            return ReadField(*f, part, error);
        }
        // The search starts one character before the current cut, because the separator at the cut
        // would otherwise be found again and the loop would never end. A separator at position 0
        // would leave an empty name, so the loop stops there.
        const std::size_t dot = path.find_last_of(".[", cut == 0 ? 0 : cut - 1);
        if (dot == std::string_view::npos || dot == 0)
            break;
        cut = dot;
    }
    error = owner + " has no field " + Quote(path);
    return std::nullopt;
}

}  // namespace

std::optional<Value> ReadComponentField(Component& component, std::string_view path,
                                        std::string& error) {
    // Every behaviour's enabled flag, which the field lists leave to the engine.
    if (path == "enabled" && !FindField(component, "enabled")) {
        // A field list that has its own "enabled" takes precedence, as the condition above shows.
        // A component that is not a Behaviour goes on to the ordinary lookup, which reports the
        // missing field.
        if (auto* b = dynamic_cast<Behaviour*>(&component))
            return Value(b->enabled());
    }
    return ReadByLongestName(
        path, error, [&](std::string_view name) { return FindField(component, name); },
        component.TypeName());
}

std::optional<Value> ReadStaticField(std::string_view path, std::string& error) {
    // The static names contain a dot themselves, so "Class.field.x" fails as a whole and is found
    // at the next cut as "Class.field" with the part "x".
    return ReadByLongestName(
        path, error,
        [](std::string_view name) -> std::optional<FieldPtr> {
            if (const FieldPtr* f = StaticFields::Find(name))
                return *f;
            return std::nullopt;
        },
        "the game");
}

// ---------------------------------------------------------------------------------------------
// Comparison

std::optional<CompareOp> ParseCompareOp(std::string_view t) {
    // The text must be exactly the operator, without spaces; a single "=" gives nullopt.
    // CompareOpText is the reverse and must list the same spellings.
    if (t == "==")
        return CompareOp::Eq;
    if (t == "!=")
        return CompareOp::Ne;
    if (t == "<")
        return CompareOp::Lt;
    if (t == "<=")
        return CompareOp::Le;
    if (t == ">")
        return CompareOp::Gt;
    if (t == ">=")
        return CompareOp::Ge;
    return std::nullopt;
}

std::string_view CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

namespace {

template <class T>
bool Ordered(CompareOp op, const T& a, const T& b) {
    // Exact comparison with no tolerance, used for text and for the four orderings of numbers;
    // Compare settles == and != of numbers before it gets here.
    switch (op) {
        case CompareOp::Eq:
            return a == b;
        case CompareOp::Ne:
            return !(a == b);
        case CompareOp::Lt:
            return a < b;
        case CompareOp::Le:
            return a <= b;
        case CompareOp::Gt:
            return a > b;
        case CompareOp::Ge:
            return a >= b;
    }
    return false;
}

bool EqualityResult(CompareOp op, bool equal) {
    // Anything but == counts as !=, so the operator must have passed EqualityOnly first.
    return op == CompareOp::Eq ? equal : !equal;
}

}  // namespace

std::optional<bool> Compare(const Value& actual, CompareOp op, const Literal& expected,
                            std::optional<double> tolerance, std::string& error) {
    using K = Literal::Kind;
    // Gives nullopt rather than false. Otherwise a != between kinds that do not fit could pass for
    // a true answer and hide a mistake in the scenario.
    auto mismatch = [&]() -> std::optional<bool> {
        error = "cannot compare " + std::string(KindName(actual)) + " (" + FormatValue(actual) +
                ") with " + expected.ToString();
        return std::nullopt;
    };

    if (const double* a = std::get_if<double>(&actual)) {
        if (expected.kind == K::Bool) {
            // Integers and flags read from the store or fields compare with true/false as 1/0.
            if (!EqualityOnly(op, actual, error))
                return std::nullopt;
            // Any number other than zero counts as true, so a field holding 2 equals true.
            return EqualityResult(op, (*a != 0.0) == expected.boolean);
        }
        if (expected.kind != K::Number)
            return mismatch();
        const double b = expected.numbers.front();
        const double tol = tolerance.value_or(1e-4);
        // With the default tolerance 5.00005 == 5 holds, being 0.00005 apart. The orderings below
        // ignore the tolerance, so 5.00005 > 5 holds as well.
        if (op == CompareOp::Eq)
            return std::fabs(*a - b) <= tol;
        if (op == CompareOp::Ne)
            return std::fabs(*a - b) > tol;
        return Ordered(op, *a, b);
    }
    if (const bool* a = std::get_if<bool>(&actual)) {
        bool b = false;
        if (expected.kind == K::Bool) {
            b = expected.boolean;
        } else if (expected.kind == K::Number &&
                   (expected.numbers.front() == 0.0 || expected.numbers.front() == 1.0)) {
            // Only 0 and 1 stand for a flag. Comparing a boolean with 2 is a mismatch, not an
            // answer of false.
            b = expected.numbers.front() == 1.0;
        } else {
            return mismatch();
        }
        if (!EqualityOnly(op, actual, error))
            return std::nullopt;
        return EqualityResult(op, *a == b);
    }
    if (const std::string* a = std::get_if<std::string>(&actual)) {
        // Any literal compares with text as it was written ("500", "true").
        if (expected.kind == K::Null || expected.kind == K::Numbers)
            return mismatch();
        // Text is ordered as text even when it looks like numbers: "10" < "9" holds because '1'
        // comes before '9'. The tolerance plays no part.
        return Ordered(op, *a, expected.text);
    }
    if (const Vector3* a = std::get_if<Vector3>(&actual)) {
        if (expected.kind != K::Numbers || expected.numbers.size() > 3)
            return mismatch();
        if (!EqualityOnly(op, actual, error))
            return std::nullopt;
        // A literal of two numbers gets z = 0, which fits a Vector2 field, read by ReadField with
        // the same zero.
        const Vector3 b(
            static_cast<float>(expected.numbers[0]), static_cast<float>(expected.numbers[1]),
            expected.numbers.size() > 2 ? static_cast<float>(expected.numbers[2]) : 0.0f);
        // The tolerance bounds the distance, not each axis: being off by 0.0008 on both x and y
        // gives about 0.00113, which is over the default of 0.001.
        const double d = (*a - b).magnitude();
        return EqualityResult(op, d <= tolerance.value_or(1e-3));
    }
    if (const Quaternion* a = std::get_if<Quaternion>(&actual)) {
        if (expected.kind != K::Numbers || expected.numbers.size() < 3)
            return mismatch();
        if (!EqualityOnly(op, actual, error))
            return std::nullopt;
        const auto& n = expected.numbers;
        // Three numbers are Euler angles in degrees; with four, they are x, y, z, w as given.
        const Quaternion b =
            n.size() == 3 ? Quaternion::Euler(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                              static_cast<float>(n[2]))
                          : Quaternion(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                       static_cast<float>(n[2]), static_cast<float>(n[3]));
        // The angle from the dot product, which stays exact near zero where acos of a float
        // product does not.
        const double dot = std::min(
            1.0, std::fabs(static_cast<double>(a->x) * b.x + static_cast<double>(a->y) * b.y +
                           static_cast<double>(a->z) * b.z + static_cast<double>(a->w) * b.w));
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product; the cap at 1.0 keeps rounding from pushing acos out of its domain, where it
        // returns NaN. A quarter turn against no rotation has a dot of about 0.7071, whose acos is
        // 45 degrees, doubled to 90.
        const double degrees = 2.0 * std::acos(dot) * 180.0 / 3.14159265358979323846;
        return EqualityResult(op, degrees <= tolerance.value_or(0.05));
    }
    if (const Color* a = std::get_if<Color>(&actual)) {
        if (expected.kind != K::Color)
            return mismatch();
        if (!EqualityOnly(op, actual, error))
            return std::nullopt;
        bool equal = false;
        // With a tolerance, alpha must fit as well as the three colour channels, each on its own.
        if (tolerance) {
            const Color& b = expected.color;
            equal = std::fabs(a->r - b.r) <= *tolerance && std::fabs(a->g - b.g) <= *tolerance &&
                    std::fabs(a->b - b.b) <= *tolerance && std::fabs(a->a - b.a) <= *tolerance;
        } else {
            // Comparing the hex text means that differences too small to change a printed digit do
            // not count, so two colours that look the same in a message are equal here.
            equal = ColorUtility::ToHtmlStringRGBA(*a) ==
                    ColorUtility::ToHtmlStringRGBA(expected.color);
        }
        return EqualityResult(op, equal);
    }
    // The six other alternatives have returned by now, so std::get finds a RefValue. An
    // alternative added to Value needs its own branch above, or this line throws.
    const RefValue& a = std::get<RefValue>(actual);
    if (expected.kind != K::Null && expected.kind != K::String)
        return mismatch();
    if (!EqualityOnly(op, actual, error))
        return std::nullopt;
    // A null reference equals only the null literal and never a name. For others "ResumeBtn",
    // "Pause/ResumeBtn" and "/Canvas/Pause/ResumeBtn" all match an object at
    // "Canvas/Pause/ResumeBtn", by the same path rules as FindObject, but without a check that the
    // name is unique.
    const bool equal = expected.kind == K::Null
                           ? a.null
                           : !a.null && (a.name == expected.text || a.path == expected.text ||
                                         PathMatches(a.path, expected.text));
    return EqualityResult(op, equal);
}

}  // namespace kestrel::app
