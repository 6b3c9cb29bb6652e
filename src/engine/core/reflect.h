#pragma once
/// One field list per class: the runner, the dump, Instantiate's reference remapping and
/// Invoke-by-name all read a behaviour through it.
///
/// A behaviour lists its fields and named methods once, next to the class:
///
///     void Reflect(Reflector& r) override {
///         Behaviour::Reflect(r);
///         KESTREL_FIELD(PauseBtn);
///         KESTREL_FIELD(CarBustedtimer);
///         KESTREL_METHOD(Next);
///     }
///
/// Statics are listed once at namespace scope in the .cpp:
///
///     KESTREL_STATIC_FIELD(GameManagerzz, LevelClear);

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace kestrel {

/// A view of a list of references of any target type (std::vector<Ref<T>>).
struct RefListView {
    std::function<std::size_t()> size;
    std::function<RefBase*(std::size_t)> at;
};

/// Pointer to one reflected field. RefBase* covers every Ref<T>.
using FieldPtr = std::variant<bool*, int*, float*, double*, std::string*, Vector2*, Vector3*,
                              Quaternion*, Color*, RefBase*, std::vector<int>*, std::vector<float>*,
                              std::vector<std::string>*, std::vector<Vector3>*, RefListView>;

/// The argument of a method called by name with one argument (UI listeners such as
/// `SetControls(int)` or `SettingControlsSel(int)`).
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

class Reflector {
public:
    virtual ~Reflector() = default;
    virtual void Field(std::string_view name, FieldPtr ptr) = 0;
    virtual void Method(std::string_view name, std::function<void()> call) {
        (void)name, (void)call;
    }
    /// A method taking one argument; `call` converts the MethodArg (a missing or mismatched
    /// argument converts to the zero value of the parameter type).
    virtual void MethodWithArg(std::string_view name, std::function<void(const MethodArg&)> call) {
        (void)name, (void)call;
    }

    void field(std::string_view name, bool& v) { Field(name, &v); }
    void field(std::string_view name, int& v) { Field(name, &v); }
    void field(std::string_view name, float& v) { Field(name, &v); }
    void field(std::string_view name, double& v) { Field(name, &v); }
    void field(std::string_view name, std::string& v) { Field(name, &v); }
    void field(std::string_view name, Vector2& v) { Field(name, &v); }
    void field(std::string_view name, Vector3& v) { Field(name, &v); }
    void field(std::string_view name, Quaternion& v) { Field(name, &v); }
    void field(std::string_view name, Color& v) { Field(name, &v); }
    void field(std::string_view name, std::vector<int>& v) { Field(name, &v); }
    void field(std::string_view name, std::vector<float>& v) { Field(name, &v); }
    void field(std::string_view name, std::vector<std::string>& v) { Field(name, &v); }
    void field(std::string_view name, std::vector<Vector3>& v) { Field(name, &v); }
    template <class T>
    void field(std::string_view name, Ref<T>& v) {
        Field(name, static_cast<RefBase*>(&v));
    }
    template <class T>
    void field(std::string_view name, std::vector<Ref<T>>& v) {
        Field(name, RefListView{[&v] { return v.size(); },
                                [&v](std::size_t i) { return static_cast<RefBase*>(&v[i]); }});
    }
    /// Enumerations are reflected as their integer value.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    void field(std::string_view name, E& v) {
        static_assert(sizeof(E) == sizeof(int));
        Field(name, reinterpret_cast<int*>(&v));
    }

    void method(std::string_view name, std::function<void()> call) {
        Method(name, std::move(call));
    }
    template <class A>
    void method_with_arg(std::string_view name, std::function<void(A)> call) {
        MethodWithArg(name,
                      [call = std::move(call)](const MethodArg& arg) { call(ConvertArg<A>(arg)); });
    }

    template <class A>
    static A ConvertArg(const MethodArg& arg) {
        if (const A* v = std::get_if<A>(&arg))
            return *v;
        if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float>) {
            if (const int* i = std::get_if<int>(&arg))
                return static_cast<A>(*i);
            if (const float* f = std::get_if<float>(&arg))
                return static_cast<A>(*f);
        }
        return A{};
    }
};

/// Registry of reflected statics, by "Class.field".
class StaticFields {
public:
    static void Register(std::string qualifiedName, FieldPtr ptr);
    /// nullptr-like empty optional when unknown.
    static const FieldPtr* Find(std::string_view qualifiedName);
    static void ForEach(const std::function<void(const std::string&, const FieldPtr&)>& fn);
};

struct StaticFieldRegistrar {
    StaticFieldRegistrar(const char* qualifiedName, FieldPtr ptr) {
        StaticFields::Register(qualifiedName, ptr);
    }
};

class Component;

/// Reading and writing a component's reflected fields and calling its named methods from
/// outside (headless runner, dump, UI listeners). Everything goes through Component::Reflect.
///
/// The field of that name (first one listed), or nothing. The pointer stays valid as long as
/// the component lives.
std::optional<FieldPtr> FindField(Component& component, std::string_view name);
/// Every reflected field, in the order Reflect lists them.
std::vector<std::pair<std::string, FieldPtr>> ListFields(Component& component);
/// Names of the reflected methods (with or without an argument), in Reflect order.
std::vector<std::string> ListMethods(Component& component);
/// True when the component lists a method of that name (with or without an argument).
bool HasMethod(Component& component, std::string_view name);
/// The named method as a callable (a method taking an argument gets the zero value), or an
/// empty function. It calls into the component: do not keep it past the component's life.
std::function<void()> FindMethod(Component& component, std::string_view name);
/// Calls the named method: the one without argument if listed, else the one taking an argument
/// (`arg` converted as ConvertArg does). False when the component has no such method.
bool CallMethod(Component& component, std::string_view name, const MethodArg& arg = {});

}  // namespace kestrel

#define KESTREL_FIELD(name) r.field(#name, name)
#define KESTREL_METHOD(name) r.method(#name, [this] { this->name(); })
/// A method with one parameter of type Type (int, float, std::string or bool).
#define KESTREL_METHOD_ARG(name, Type) \
    r.method_with_arg<Type>(#name, std::function<void(Type)>([this](Type v) { this->name(v); }))
#define KESTREL_STATIC_FIELD(Class, name)                                                    \
    static ::kestrel::StaticFieldRegistrar kestrel_static_##Class##_##name(#Class "." #name, \
                                                                           &Class::name)
