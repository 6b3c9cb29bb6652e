/*
 * Finds, lists and calls a component's reflected members by name. Each lookup puts a small visitor
 * on the stack, passes it to Component::Reflect and reads the result out, so nothing is cached per
 * component. Statics take another path: one process-wide map, filled through Register.
 */
#include "engine/core/reflect.h"

#include <map>

#include "engine/core/component.h"

namespace kestrel {
namespace {

// A function-local static is built on first use, so registrars at namespace scope in other
// translation units can run in whatever order. std::less<> lets find take a string_view without
// building a string.
std::map<std::string, FieldPtr, std::less<>>& StaticRegistry() {
    static std::map<std::string, FieldPtr, std::less<>> registry;
    return registry;
}

class FieldFinder final : public Reflector {
public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    void Field(std::string_view name, FieldPtr ptr) override {
        if (!found && name == name_)
            found = ptr;
    }
    std::optional<FieldPtr> found;

private:
    // A view, not a copy: the caller's name must outlive the finder.
    std::string_view name_;
};

class FieldLister final : public Reflector {
public:
    void Field(std::string_view name, FieldPtr ptr) override { fields.emplace_back(name, ptr); }
    std::vector<std::pair<std::string, FieldPtr>> fields;
};

class MethodFinder final : public Reflector {
public:
    explicit MethodFinder(std::string_view name) : name_(name) {}
    void Field(std::string_view, FieldPtr) override {}
    void Method(std::string_view name, std::function<void()> call) override {
        // The first match of each kind wins. The two kinds are kept apart, so a name listed both
        // ways fills both slots.
        if (!plain && name == name_)
            plain = std::move(call);
    }
    void MethodWithArg(std::string_view name, std::function<void(const MethodArg&)> call) override {
        if (!withArg && name == name_)
            withArg = std::move(call);
    }
    std::function<void()> plain;
    std::function<void(const MethodArg&)> withArg;

private:
    std::string_view name_;
};

class MethodLister final : public Reflector {
public:
    void Field(std::string_view, FieldPtr) override {}
    void Method(std::string_view name, std::function<void()>) override { names.emplace_back(name); }
    void MethodWithArg(std::string_view name, std::function<void(const MethodArg&)>) override {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
};

}  // namespace

void StaticFields::Register(std::string qualifiedName, FieldPtr ptr) {
    StaticRegistry().insert_or_assign(std::move(qualifiedName), ptr);
}

const FieldPtr* StaticFields::Find(std::string_view qualifiedName) {
    auto& reg = StaticRegistry();
    auto it = reg.find(qualifiedName);
    // Points into a map node, which later insertions do not move; registering the same name again
    // changes what it points to.
    return it == reg.end() ? nullptr : &it->second;
}

void StaticFields::ForEach(const std::function<void(const std::string&, const FieldPtr&)>& fn) {
    for (const auto& [name, ptr] : StaticRegistry())
        fn(name, ptr);
}

std::optional<FieldPtr> FindField(Component& component, std::string_view name) {
    FieldFinder finder(name);
    component.Reflect(finder);
    return finder.found;
}

std::vector<std::pair<std::string, FieldPtr>> ListFields(Component& component) {
    FieldLister lister;
    component.Reflect(lister);
    // A member of a local is not moved implicitly, so without std::move the list would be copied.
    return std::move(lister.fields);
}

std::vector<std::string> ListMethods(Component& component) {
    MethodLister lister;
    component.Reflect(lister);
    return std::move(lister.names);
}

bool HasMethod(Component& component, std::string_view name) {
    MethodFinder finder(name);
    component.Reflect(finder);
    return finder.plain || finder.withArg;
}

std::function<void()> FindMethod(Component& component, std::string_view name) {
    MethodFinder finder(name);
    component.Reflect(finder);
    if (finder.plain)
        return std::move(finder.plain);
    if (finder.withArg) {
        // The empty MethodArg converts to the parameter type's zero value, so an int method
        // receives 0.
        return [call = std::move(finder.withArg)] { call(MethodArg{}); };
    }
    return {};
}

bool CallMethod(Component& component, std::string_view name, const MethodArg& arg) {
    MethodFinder finder(name);
    component.Reflect(finder);
    // The version without an argument takes precedence, and arg is then ignored.
    if (finder.plain) {
        finder.plain();
        return true;
    }
    if (finder.withArg) {
        finder.withArg(arg);
        return true;
    }
    return false;
}

}  // namespace kestrel
