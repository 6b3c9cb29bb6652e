#pragma once
/// Reading the running game from outside: objects by name or path, reflected fields as values,
/// and comparing them with what a scenario expects. Everything goes through the reflection
/// field lists (Reflect() per class, the statics registry): nothing here knows a game class.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/scenario_syntax.h"
#include "engine/core/reflect.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace kestrel {
class Component;
class GameObject;
class World;
}  // namespace kestrel

namespace kestrel::app {

// ---------------------------------------------------------------------------------------------
// Objects

/// An object by unique name ("PauseBtn") or by hierarchy path ("Canvas/Pause/ResumeBtn"; a
/// path matches the end of an object's full path at a name boundary, "/Canvas/..." only from a
/// root). Inactive objects count; objects being destroyed do not. nullptr with `error` set
/// ("no object named ...", "... is ambiguous: ...") otherwise.
GameObject* FindObject(World& world, std::string_view nameOrPath, std::string& error);

/// "Root/child/grandchild".
std::string PathOf(const GameObject& object);

/// An object's place in the world that a replay can find again: its full path and its rank
/// among the live objects of that path (creation order).
struct ObjectAddress {
    std::string path;
    int rank = 0;
};
ObjectAddress AddressOf(World& world, const GameObject& object);
GameObject* Resolve(World& world, const ObjectAddress& address);

/// The first component of that class name (Component::TypeName) on the object, or nullptr.
Component* FindComponent(const GameObject& object, std::string_view typeName);

// ---------------------------------------------------------------------------------------------
// Values

/// What a reference field points at.
struct RefValue {
    bool null = true;
    std::string name;
    std::string path;
};

using Value = std::variant<bool, double, std::string, Vector3, Quaternion, Color, RefValue>;

/// For messages: numbers as short as they read back, text quoted when needed, colours as
/// #RRGGBBAA, vectors "(x, y, z)", rotations by their Euler angles.
std::string FormatValue(const Value& value);

/// A reflected field, with an optional part: ".x" ".y" ".z" ".w" of vectors and quaternions,
/// ".r" ".g" ".b" ".a" of colours, "[i]" or ".length" of lists. Vector2 reads as (x, y, 0).
/// nullopt with `error` set for an unknown part or an index out of range.
std::optional<Value> ReadField(const FieldPtr& field, std::string_view part, std::string& error);

/// A field "name" or "name.part" / "name[i]" of a component; the longest listed name wins, so
/// fields with dots in their names ("colors.normalColor") are found. "enabled" reads a
/// behaviour's enabled flag.
std::optional<Value> ReadComponentField(Component& component, std::string_view path,
                                        std::string& error);
/// A static "Class.field" (with an optional part after it).
std::optional<Value> ReadStaticField(std::string_view path, std::string& error);

// ---------------------------------------------------------------------------------------------
// Comparison

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

std::optional<CompareOp> ParseCompareOp(std::string_view text);
std::string_view CompareOpText(CompareOp op);

/// Compares `actual` with `expected`. Numbers take every operator (== within `tolerance`,
/// default 1e-4 of a unit); text every operator (byte order); booleans, vectors, rotations,
/// colours and references only == and !=. Vectors match within `tolerance` of distance
/// (default 0.001), rotations within `tolerance` degrees (default 0.05; written as Euler angles
/// or x y z w), colours channel by channel within `tolerance` (default: equal as #RRGGBBAA).
/// A reference matches a name, a path or null. nullopt with `error` set when the two cannot
/// be compared (a number against text, < on a boolean).
std::optional<bool> Compare(const Value& actual, CompareOp op, const Literal& expected,
                            std::optional<double> tolerance, std::string& error);

}  // namespace kestrel::app
