// Components are the scripts attached to scene objects. The engine calls
// Start once, before the first Update, and Update every frame while the
// object is shown in the scene, in the order in which the scene added them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Task.h"

namespace pt {

class Object;
class Transform;

class Component {
  public:
    Component() = default;
    // A copy (for cloning a template) starts fresh: no owner, not started, no tasks.
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

    // Runs once, in the first frame in which the object is shown in the scene.
    virtual void Start() {}
    // Runs every frame while the object is shown in the scene.
    virtual void Update() {}
    // Writes the inspectable state into the scene dump ("type" is added by the dump).
    virtual void Describe(nlohmann::json& out) const;

    Object& GetObject() const { return *owner_; }
    Transform& GetTransform() const;
    bool IsStarted() const { return started_; }

    // Starts a frame task owned by this component: it runs at once up to its
    // first wait and ends when this object is hidden or destroyed.
    void StartTask(Task task);
    void StopAllTasks();

    bool enabled = true;

  private:
    friend class Object;
    friend class Engine;
    friend class Scene;
    Object* owner_ = nullptr;
    bool started_ = false;
    // Where the scene's list holds this component, so leaving it is not a search.
    size_t sceneSlot_ = 0;
};

// Supplies TypeName and cloning for a component class.
#define PT_COMPONENT(Type)                                           \
  public:                                                            \
    static constexpr const char* kTypeName = #Type;                  \
    const char* TypeName() const override {                          \
        return kTypeName;                                            \
    }                                                                \
    std::unique_ptr<pt::Component> CloneComponent() const override { \
        if constexpr (std::is_copy_constructible_v<Type>) {          \
            return std::make_unique<Type>(*this);                    \
        } else {                                                     \
            throw std::logic_error(#Type " cannot be cloned");       \
        }                                                            \
    }                                                                \
                                                                     \
  private:

// dynamic_cast<T*>(c), remembered per dynamic type. The drawing, layout and
// input passes ask every component of every object what it is each frame; a
// plain dynamic_cast compares type names for each miss, which made up nearly
// half of a frame. Whether a type is a T never changes, so a small table
// keyed by the type answers after the first time. Main thread and workers
// each keep their own table.
template <typename T, typename C>
T* ComponentCast(C* c) {
    static_assert(std::is_base_of_v<Component, std::remove_cv_t<C>>);
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    static thread_local Slot slots[64];
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 64];
    if (slot.type != type) slot = {type, dynamic_cast<T*>(c) != nullptr};
    return slot.is ? static_cast<T*>(c) : nullptr;
}

}  // namespace pt
