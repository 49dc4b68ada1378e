/*
 * Hands a component's tasks to the current engine under the component's own pointer; stopping them
 * does nothing when no engine is current, as during late destruction.
 */
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace pt {

Component::~Component() = default;

void Component::Describe(nlohmann::json&) const {}

Transform& Component::GetTransform() const {
    return owner_->transform;
}

void Component::StartTask(Task task) {
    Engine::Current().StartTask(this, std::move(task));
}

void Component::StopAllTasks() {
    if (Engine::HasCurrent()) Engine::Current().StopTasksOf(this);
}

}  // namespace pt
