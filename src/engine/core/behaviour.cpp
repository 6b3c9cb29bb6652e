/*
 * Turns calls on a behaviour into requests to its world: enable changes, delayed calls and
 * routines all go to the World::Impl that ImplOf reaches through the owning object. Delayed calls
 * resolve their method name through InvokeTarget and hand over the callable, while SendMessage
 * calls by name at once. The cancel, query and stop methods do nothing on an unattached behaviour,
 * but scheduling a method that resolves needs an attached one, because ImplOf asserts it.
 */
#include "engine/core/behaviour.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_impl.h"

namespace kestrel {
namespace {

World::Impl& ImplOf(const Behaviour* b) {
    assert(b->gameObject() && "behaviour is not attached");
    return WorldAccess::Of(b->gameObject()->world());
}

// Smallest repeat rate accepted, as usual engines do, so a repeating call cannot spin.
constexpr float kMinRepeatRate = 0.00001f;

}  // namespace

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the world is told, so that code reached from TouchComponent already reads the
    // new value. An unattached behaviour changes only its flag.
    enabled_ = enabled;
    if (gameObject())
        ImplOf(this).TouchComponent(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

std::function<void()> Behaviour::InvokeTarget(std::string_view method) {
    for (const auto& [name, call] : invokeTargets_) {
        if (name == method)
            return call;
    }
    std::function<void()> call = FindMethod(*this, method);
    // Only successful lookups are kept, so an unknown name is searched for again on each call.
    if (call)
        invokeTargets_.emplace_back(std::string(method), call);
    // Returned by value: the caller moves its own copy into the schedule and the cached one stays
    // usable.
    return call;
}

void Behaviour::Invoke(std::string_view method, float seconds) {
    std::function<void()> call = InvokeTarget(method);
    if (!call) {
        Debug::LogError(std::string("[invoke] ") + TypeName() + " has no method " +
                        std::string(method));
        return;
    }
    ImplOf(this).ScheduleInvoke(this, method, std::move(call), seconds, 0);
}

void Behaviour::InvokeRepeating(std::string_view method, float seconds, float rate) {
    std::function<void()> call = InvokeTarget(method);
    if (!call) {
        Debug::LogError(std::string("[invoke] ") + TypeName() + " has no method " +
                        std::string(method));
        return;
    }
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // zero and negative rates.
    if (!(rate >= kMinRepeatRate)) {
        Debug::LogError(std::string("[invoke] ") + TypeName() + "." + std::string(method) +
                        ": repeat rate must be at least 0.00001 s");
        return;
    }
    // The interval is at least 1 unit even if a tiny rate converts to 0, because 0 is what Invoke
    // passes for a call that does not repeat.
    ImplOf(this).ScheduleInvoke(this, method, std::move(call), seconds,
                                std::max<std::int64_t>(1, TimeState::ToUnits(rate)));
}

void Behaviour::CancelInvoke() {
    // A null name selects every pending call of this behaviour; the overload below passes a
    // pointer to one name.
    if (gameObject())
        ImplOf(this).CancelInvokes(this, nullptr);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (!gameObject())
        return;
    const std::string name(method);
    ImplOf(this).CancelInvokes(this, &name);
}

bool Behaviour::IsInvoking() const {
    return gameObject() && ImplOf(this).HasInvokes(this, nullptr);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    if (!gameObject())
        return false;
    const std::string name(method);
    return ImplOf(this).HasInvokes(this, &name);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // A behaviour that is merely disabled may still start routines; only the object's active state
    // and a pending destroy are checked.
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroyPending()) {
        Debug::LogError(std::string("[routine] cannot start a routine of ") + TypeName() +
                        " on inactive object " +
                        (gameObject() ? gameObject()->name : std::string("?")));
        return {};
    }
    return ImplOf(this).StartRoutine(this, routine.release());
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (!handle || !gameObject())
        return;
    ImplOf(this).StopRoutinesOf(this, handle.id);
}

void Behaviour::StopAllCoroutines() {
    if (gameObject())
        ImplOf(this).StopRoutinesOf(this);
}

bool Behaviour::SendMessage(std::string_view method) {
    GameObject* go = gameObject();
    if (!go)
        return false;
    // Every behaviour of the object that lists the method receives it, in component order.
    std::vector<Handle> receivers;
    // Handles are gathered before anything is called, because a called method may add or remove
    // components and so change the list being walked.
    for (const auto& c : go->components()) {
        if (dynamic_cast<Behaviour*>(c.get()) && !c->destroyPending())
            receivers.push_back(c->handle());
    }
    bool any = false;
    for (Handle h : receivers) {
        // An earlier receiver may have removed this one, so each handle is resolved again just
        // before use. The cast holds because only Behaviours were collected.
        auto* b = static_cast<Behaviour*>(Object::Resolve(h));
        if (!b)
            continue;
        // The call stands left of ||, so it still runs after an earlier receiver has set any to
        // true.
        Guarded(b, "SendMessage", [&] { any = CallMethod(*b, method) || any; });
    }
    if (!any) {
        Debug::LogError("[message] no behaviour on " + go->name + " has a method " +
                        std::string(method));
    }
    return any;
}

}  // namespace kestrel
