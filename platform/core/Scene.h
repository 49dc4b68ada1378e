// A scene: its top-level objects and, in the order they were added, the
// components the engine drives. Objects are created, cloned and destroyed
// through it; destruction is queued and applied between frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace pt {

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    // A new object at the top level (parent null) or as the last child of `parent`.
    Object* CreateObject(std::string name, Object* parent = nullptr);

    // Scene path lookup: the first name among the shown top-level objects,
    // each further name among the children found so far, shown or hidden.
    // Find returns null; Get throws MissingObject naming the path.
    Object* Find(std::string_view path) const;
    Object& Get(std::string_view path) const;

    // Deep copy of `templ` (children and components) as the last child of
    // `parent`, keeping its local placement, under `newName`.
    Object* Instantiate(const Object& templ, Object* parent, std::string newName);

    // Queued: the object leaves the scene between frames.
    void Destroy(Object* obj);
    void ApplyDestroys();

    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
    // Components in the order the scene added them; destroyed ones are null until compacted.
    const std::vector<Component*>& Components() const { return components_; }
    size_t ObjectCount() const;

    // The first component of type T anywhere in the scene, or null.
    template <typename T>
    T* FindComponent() const {
        for (auto* c : components_)
            if (auto p = ComponentCast<T>(c)) return p;
        return nullptr;
    }

  private:
    friend class Object;
    void Register(Component* c) {
        c->sceneSlot_ = components_.size();
        components_.push_back(c);
    }
    void Unregister(Component* c);
    Object* CloneInto(const Object& src, Object* parent, std::string name);

    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> components_;
    std::vector<Object*> pendingDestroy_;
    bool compactNeeded_ = false;
};

// Splits "a/b/c" into names; names may hold blanks ("Periodic table").
std::vector<std::string_view> SplitPath(std::string_view path);
// The first name of a path, taken off the front of `rest`; empty once no
// name is left. Lookups walk a path with it and allocate nothing.
std::string_view TakePathName(std::string_view& rest);

}  // namespace pt
