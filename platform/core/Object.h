// A scene object: a name, its own shown flag, a parent, ordered children, a
// transform and components. It is shown in the scene when it and every parent
// are shown.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace pt {

class Scene;

// Thrown by the loud lookups; the guard or the engine around the caller logs it.
class MissingObject : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Object {
  public:
    Object(Scene* scene, Object* parent, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    Transform transform{this};

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool shown);

    Object* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    Object* AddChild(std::string childName);
    // Moves this object under `newParent` (null: top level), keeping its local placement.
    void SetParent(Object* newParent);
    int SiblingIndex() const;
    // Moves this object to position `index` among its siblings (drawing order).
    void SetSiblingIndex(int index);

    // Relative lookup: each name of "a/b/c" among the children found so far,
    // shown or hidden. Find returns null; Get throws MissingObject.
    Object* Find(std::string_view path) const;
    Object& Get(std::string_view path) const;

    // The scene path of this object ("UICanvas/Periodic table/Raw0").
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto p = ComponentCast<T>(c.get())) return p;
        return nullptr;
    }
    // The first component of type T that is enabled; null when there is none.
    template <typename T>
    T* GetEnabledComponent() const {
        for (auto& c : components_)
            if (auto p = ComponentCast<T>(c.get()); p && p->enabled) return p;
        return nullptr;
    }
    // Like GetComponent, but a missing component is an error that names the object.
    template <typename T>
    T& Require() const {
        if (auto p = GetComponent<T>()) return *p;
        throw MissingObject("object '" + Path() + "' has no component of the asked type");
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void Attach(std::unique_ptr<Component> c);

  private:
    friend class Scene;
    void SetActiveSubtreeChanged();

    Scene* scene_;
    Object* parent_;
    bool active_ = true;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Dereferences a reference that the scene was meant to set; an unset one is
// an error naming the member, so it ends in the caller's guard instead of a crash.
template <typename T>
T& Ref(T* p, const char* member) {
    if (!p) throw MissingObject(std::string("reference not set: ") + member);
    return *p;
}

}  // namespace pt
