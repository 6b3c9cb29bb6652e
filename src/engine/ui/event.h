#pragma once
/// UI events: a list of persistent listeners (a target object and a method name, set up by
/// scene builders, copied with the object and remapped by Instantiate) and code listeners
/// (std::function, not copied).
///
/// A persistent call is invoked by name on its target component:
/// - with no argument, through the target's reflected methods (KESTREL_METHOD);
/// - with a fixed int, float, string or bool, or with the event's own value (a slider's
///   float, a toggle's bool, an input field's text), through KESTREL_METHOD_ARG;
/// - with an object argument, through a method registered at namespace scope in the target
///   class's .cpp:
///
///       KESTREL_EVENT_METHOD(GarageSuspension, SetFrontSuspensionDistancesBySlider, Slider*);
///
/// - a GameObject target understands "SetActive" with a bool argument.
/// A call whose target is gone or whose method is unknown logs "[ui] ..." and is skipped; an
/// exception thrown by a listener is logged and does not stop the other listeners.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace kestrel {

class Component;
class GameObject;

/// What a persistent call passes to its method.
enum class CallArgument : int {
    None,
    Int,
    Float,
    String,
    Bool,
    Object,
    /// The value the event carries (a slider's value, a toggle's state, a field's text).
    Dynamic,
};

struct PersistentCall {
    /// A component (usually a Behaviour), or a GameObject.
    Ref<Object> target;
    std::string method;
    CallArgument argument = CallArgument::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;
    Ref<Object> objectArgument;

    PersistentCall() = default;
    PersistentCall(Object* t, std::string m) : target(t), method(std::move(m)) {}
    static PersistentCall WithInt(Object* t, std::string m, int v);
    static PersistentCall WithFloat(Object* t, std::string m, float v);
    static PersistentCall WithString(Object* t, std::string m, std::string v);
    static PersistentCall WithBool(Object* t, std::string m, bool v);
    static PersistentCall WithObject(Object* t, std::string m, Object* v);
    static PersistentCall WithEventValue(Object* t, std::string m);
};

/// Methods taking an object argument, callable by name: class name + method name.
class EventMethods {
public:
    using Call = std::function<void(Component& target, Object* argument)>;
    static void Register(std::string_view typeName, std::string_view method, Call call);
    static const Call* Find(std::string_view typeName, std::string_view method);
};

namespace detail {
/// Runs one persistent call; `value` is the event's own value for Dynamic calls.
void InvokePersistent(const PersistentCall& call, const MethodArg& value);
/// Runs a code listener, logging an exception instead of letting it out.
void GuardedListener(const std::function<void()>& fn);

template <class T>
MethodArg ToMethodArg(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>) {
        return MethodArg(v);
    } else if constexpr (std::is_convertible_v<T, std::string>) {
        return MethodArg(std::string(v));
    } else {
        return MethodArg();
    }
}

struct EventMethodRegistrar {
    EventMethodRegistrar(const char* type, const char* method, EventMethods::Call call) {
        EventMethods::Register(type, method, std::move(call));
    }
};
}  // namespace detail

/// Identifies a code listener for RemoveListener.
struct ListenerId {
    std::uint64_t value = 0;
};

/// An event with zero or one argument: Event<>, Event<float>, Event<bool>,
/// Event<std::string>.
template <class... Args>
class Event {
public:
    Event() = default;
    /// Copies the persistent calls only: code listeners belong to the object they were
    /// added on.
    Event(const Event& o) : persistent_(o.persistent_) {}
    Event& operator=(const Event& o) {
        persistent_ = o.persistent_;
        listeners_.clear();
        return *this;
    }

    ListenerId AddListener(std::function<void(Args...)> fn) {
        const ListenerId id{++nextId_};
        listeners_.push_back({id.value, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id.value; });
    }
    /// Removes the code listeners; persistent calls stay, as usual engines do.
    void RemoveAllListeners() { listeners_.clear(); }

    void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    /// Persistent calls first, in order, then the code listeners in the order they were added.
    /// Listeners added or removed while it runs take effect from the next Invoke.
    void Invoke(Args... args) const {
        const auto persistent = persistent_;
        MethodArg value;
        if constexpr (sizeof...(Args) == 1) {
            value = detail::ToMethodArg(args...);
        }
        for (const PersistentCall& call : persistent) {
            detail::InvokePersistent(call, value);
        }
        const auto listeners = listeners_;
        for (const auto& l : listeners) {
            if (l.second) {
                detail::GuardedListener([&] { l.second(args...); });
            }
        }
    }

    /// Lists the call targets as reference fields ("<prefix>.0.target", ...), so that
    /// Instantiate remaps them and dumps show them.
    void ReflectTargets(Reflector& r, std::string_view prefix);

private:
    std::vector<PersistentCall> persistent_;
    std::vector<std::pair<std::uint64_t, std::function<void(Args...)>>> listeners_;
    std::uint64_t nextId_ = 0;
};

template <class... Args>
void Event<Args...>::ReflectTargets(Reflector& r, std::string_view prefix) {
    for (std::size_t i = 0; i < persistent_.size(); ++i) {
        const std::string base = std::string(prefix) + "." + std::to_string(i);
        r.Field(base + ".target", static_cast<RefBase*>(&persistent_[i].target));
        r.Field(base + ".method", &persistent_[i].method);
        if (persistent_[i].argument == CallArgument::Object) {
            r.Field(base + ".objectArgument",
                    static_cast<RefBase*>(&persistent_[i].objectArgument));
        }
    }
}

}  // namespace kestrel

/// Registers Class::method(T*) for persistent calls with an object argument. Put at namespace
/// scope in a .cpp (outside any namespace, or inside kestrel's).
#define KESTREL_EVENT_METHOD(Class, method, ArgPointer)                              \
    static ::kestrel::detail::EventMethodRegistrar kestrel_event_##Class##_##method( \
        #Class, #method, [](::kestrel::Component& c, ::kestrel::Object* arg) {       \
            static_cast<Class&>(c).method(dynamic_cast<ArgPointer>(arg));            \
        })
