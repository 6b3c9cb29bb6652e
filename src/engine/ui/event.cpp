/*
 * Carries out the calls an event makes to its listeners. A persistent call is resolved by name
 * each time it runs: a GameObject target is handled here, an object argument goes through a table
 * of registered functions, and the rest goes through the target's reflected methods. Persistent
 * and code listeners share one guard that turns exceptions into log lines, so the event's loop
 * goes on to the next listener.
 */
#include "engine/ui/event.h"

#include <exception>
#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace kestrel {

namespace {

// A function-local static is built on first use. Registrars are static objects in other .cpp files
// whose initialisation order is not fixed, so a plain global could be used before it exists.
std::map<std::string, EventMethods::Call, std::less<>>& Methods() {
    static std::map<std::string, EventMethods::Call, std::less<>> methods;
    return methods;
}

std::string Key(std::string_view type, std::string_view method) {
    return std::string(type) + "." + std::string(method);
}

template <class F>
void Guard(std::string_view what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("[ui] " + std::string(what) + " threw: " + e.what());
    } catch (...) {
        Debug::LogError("[ui] " + std::string(what) + " threw an unknown exception");
    }
}

// The object argument is not carried here: Object, like None, gives a default MethodArg, and
// InvokePersistent passes the object by another route.
MethodArg FixedArgument(const PersistentCall& call, const MethodArg& eventValue) {
    switch (call.argument) {
        case CallArgument::Int:
            return call.intArgument;
        case CallArgument::Float:
            return call.floatArgument;
        case CallArgument::String:
            return call.stringArgument;
        case CallArgument::Bool:
            return call.boolArgument;
        case CallArgument::Dynamic:
            return eventValue;
        case CallArgument::None:
        case CallArgument::Object:
            break;
    }
    return {};
}

// Numbers count as true when not zero, so int 2 gives true. Text or a missing argument gives
// false, which makes SetActive without an argument switch the object off.
bool ArgumentAsBool(const MethodArg& arg) {
    if (const bool* b = std::get_if<bool>(&arg))
        return *b;
    if (const int* i = std::get_if<int>(&arg))
        return *i != 0;
    if (const float* f = std::get_if<float>(&arg))
        return *f != 0.0f;
    return false;
}

}  // namespace

// Each of these factories sets the argument tag together with its matching field. The tag alone
// decides which field is read at invoke time, so the two must change together.
PersistentCall PersistentCall::WithInt(Object* t, std::string m, int v) {
    PersistentCall c(t, std::move(m));
    c.argument = CallArgument::Int;
    c.intArgument = v;
    return c;
}
PersistentCall PersistentCall::WithFloat(Object* t, std::string m, float v) {
    PersistentCall c(t, std::move(m));
    c.argument = CallArgument::Float;
    c.floatArgument = v;
    return c;
}
PersistentCall PersistentCall::WithString(Object* t, std::string m, std::string v) {
    PersistentCall c(t, std::move(m));
    c.argument = CallArgument::String;
    c.stringArgument = std::move(v);
    return c;
}
PersistentCall PersistentCall::WithBool(Object* t, std::string m, bool v) {
    PersistentCall c(t, std::move(m));
    c.argument = CallArgument::Bool;
    c.boolArgument = v;
    return c;
}
PersistentCall PersistentCall::WithObject(Object* t, std::string m, Object* v) {
    PersistentCall c(t, std::move(m));
    c.argument = CallArgument::Object;
    c.objectArgument.reset(v);
    return c;
}
PersistentCall PersistentCall::WithEventValue(Object* t, std::string m) {
    PersistentCall c(t, std::move(m));
    c.argument = CallArgument::Dynamic;
    return c;
}

void EventMethods::Register(std::string_view typeName, std::string_view method, Call call) {
    // Registering the same type and method again replaces the earlier function.
    Methods()[Key(typeName, method)] = std::move(call);
}

const EventMethods::Call* EventMethods::Find(std::string_view typeName, std::string_view method) {
    auto& m = Methods();
    auto it = m.find(Key(typeName, method));
    // The pointer refers into the map, whose entries do not move when others are added, so it
    // stays usable after later registrations.
    return it == m.end() ? nullptr : &it->second;
}

namespace detail {

// The reference is resolved at the moment of the call, so a target destroyed since the listener
// was added ends in a warning instead of a call.
void InvokePersistent(const PersistentCall& call, const MethodArg& value) {
    Object* target = call.target.get();
    if (!target) {
        Debug::LogWarning("[ui] listener " + call.method + " skipped: its target is gone");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (call.method == "SetActive") {
            // The argument is converted before the guard; only SetActive itself, which can run
            // other code, is guarded.
            const bool on = ArgumentAsBool(FixedArgument(call, value));
            Guard("SetActive on " + go->name, [&] { go->SetActive(on); });
        } else {
            Debug::LogError("[ui] object " + go->name + " has no listener method " + call.method);
        }
        return;
    }
    auto* component = dynamic_cast<Component*>(target);
    if (!component)
        return;
    const std::string what = std::string(component->TypeName()) + "." + call.method;
    if (call.argument == CallArgument::Object) {
        // The lookup uses exactly the name TypeName() gives, so the class name written in
        // KESTREL_EVENT_METHOD has to match it.
        const EventMethods::Call* fn = EventMethods::Find(component->TypeName(), call.method);
        if (!fn) {
            Debug::LogError("[ui] " + what + " is not registered for an object argument");
            return;
        }
        // May be null when the object is gone, and the registered wrapper's dynamic_cast also
        // gives null for an object of another type. Methods registered this way must accept a null
        // argument.
        Object* arg = call.objectArgument.get();
        Guard(what, [&] { (*fn)(*component, arg); });
        return;
    }
    bool found = false;
    Guard(what, [&] { found = CallMethod(*component, call.method, FixedArgument(call, value)); });
    if (!found) {
        Debug::LogError("[ui] " + std::string(component->TypeName()) + " on " + component->name() +
                        " has no method " + call.method);
    }
}

void GuardedListener(const std::function<void()>& fn) {
    Guard("a code listener", fn);
}

}  // namespace detail

}  // namespace kestrel
