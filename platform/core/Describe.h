// Helpers for components writing themselves into the scene dump: references
// are written as the path of their object, null when unset.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace pt {

inline nlohmann::json RefJson(const Object* o) {
    return o ? nlohmann::json(o->Path()) : nlohmann::json(nullptr);
}
inline nlohmann::json RefJson(const Component* c) {
    return c ? nlohmann::json(c->GetObject().Path()) : nlohmann::json(nullptr);
}
template <typename T>
nlohmann::json RefListJson(const std::vector<T*>& list) {
    auto arr = nlohmann::json::array();
    for (auto* p : list) arr.push_back(RefJson(p));
    return arr;
}
template <typename... Args>
nlohmann::json EventJson(const Event<Args...>& e) {
    return nlohmann::json(e.Labels());
}

}  // namespace pt
