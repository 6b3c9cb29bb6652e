#pragma once
/// Components: everything attached to a GameObject (Transform, engine components, the game's
/// behaviours). A component belongs to exactly one GameObject for its whole life.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace kestrel {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    /// The owning object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Class name as written in code ("GameManagerzz", "Rigidbody").
    virtual const char* TypeName() const = 0;
    /// A copy of this component for Instantiate (fields copied; references remapped afterwards).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// The component's reflected fields and named methods.
    virtual void Reflect(Reflector& r) { (void)r; }

    /// Engine hooks for engine components (colliders register with physics, cameras with the
    /// renderer...). Called when the component starts or stops taking part in the world:
    /// its object active in hierarchy and, for behaviours, enabled.
    virtual void OnEngineEnable() {}
    virtual void OnEngineDisable() {}
    /// Called once, right before the component is removed.
    virtual void OnEngineDestroy() {}
    /// The object's world pose was set by code (teleport), for components that mirror it.
    /// Called for the object whose transform was set and every object below it, also when it
    /// was reparented; not for Transform::SetPoseWithoutNotify.
    virtual void OnTransformChanged() {}

protected:
    Component() = default;
    Component(const Component&) : Object() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool engineEnabled_ = false;  // OnEngineEnable delivered and not yet matched
    bool removing_ = false;       // in the removal batch at the end of the frame
};

}  // namespace kestrel

/// Put in the public section of every concrete component class.
#define KESTREL_COMPONENT(Class)                                   \
public:                                                            \
    static constexpr const char* StaticTypeName() {                \
        return #Class;                                             \
    }                                                              \
    const char* TypeName() const override {                        \
        return #Class;                                             \
    }                                                              \
    std::unique_ptr<::kestrel::Component> Clone() const override { \
        return std::make_unique<Class>(*this);                     \
    }
