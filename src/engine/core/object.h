#pragma once
/// Objects and handles.
///
/// Every GameObject and Component is an Object registered in a slot map. A Ref<T> holds the
/// slot index and generation of its object: it resolves to nullptr once the object is gone
/// (removed at the end of the frame in which it was destroyed), so optional references can be
/// tested before use exactly like `if (CameraChangeBtn)`.

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

namespace kestrel {

class World;

/// Slot index + generation of a registered object. {0, 0} is the null handle.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(Handle, Handle) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    /// Unique, increasing in creation order, never reused: a deterministic sort key.
    std::uint64_t instanceId() const { return instanceId_; }
    /// True once Destroy() was called on it (it stays usable until the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    /// The live object behind a handle, or nullptr.
    static Object* Resolve(Handle h);

private:
    friend class World;
    Handle handle_;
    std::uint64_t instanceId_ = 0;
    bool destroyPending_ = false;
};

/// A non-owning reference that knows when its object is gone.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : handle_(o ? o->handle() : Handle{}) {}
    Handle handle() const { return handle_; }
    Object* object() const { return Object::Resolve(handle_); }
    void reset(const Object* o = nullptr) { handle_ = o ? o->handle() : Handle{}; }

protected:
    Handle handle_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other.get()) {}

    /// The object, or nullptr when it is gone or was never set.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced a missing reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

}  // namespace kestrel
