// Helpers the scene and program tests share: a tap queued the way the
// pointer backends queue one, and lookups in a scene dump as ptable writes it
// ({"objects": [{"path", "components", "children", ...}]}).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace ptable::test {

// A press and release of the first pointer at `at`, for the next frame.
inline void QueuePointer(pt::Engine& engine, pt::PointerAction action, pt::Vec2 at) {
    pt::PointerEvent e;
    e.action = action;
    e.position = at;
    engine.QueuePointer(e);
}

inline void QueueTap(pt::Engine& engine, pt::Vec2 at) {
    QueuePointer(engine, pt::PointerAction::Down, at);
    QueuePointer(engine, pt::PointerAction::Up, at);
}

// The dumped object at scene path `path` among `objects` and their children
// at any depth; null when there is none.
inline const nlohmann::json* FindDumpedObject(const nlohmann::json& objects,
                                              const std::string& path) {
    for (const auto& o : objects) {
        if (o["path"] == path) return &o;
        if (const auto* hit = FindDumpedObject(o["children"], path)) return hit;
    }
    return nullptr;
}

// The first component of `type` on a dumped object; null when there is none
// or no object.
inline const nlohmann::json* FindDumpedComponent(const nlohmann::json* object,
                                                 const std::string& type) {
    if (!object) return nullptr;
    for (const auto& c : (*object)["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The first component of `type` on any of `objects` or their children, depth
// first in dump order.
inline const nlohmann::json* FindDumpedComponentAnywhere(const nlohmann::json& objects,
                                                         const std::string& type) {
    for (const auto& o : objects) {
        if (const auto* c = FindDumpedComponent(&o, type)) return c;
        if (const auto* c = FindDumpedComponentAnywhere(o["children"], type)) return c;
    }
    return nullptr;
}

// The dumped component of `type` on the object at `path`; a failed
// expectation and an empty value when there is none.
inline const nlohmann::json& DumpedComponent(const nlohmann::json& dump, const std::string& path,
                                             const std::string& type) {
    static const nlohmann::json none;
    const nlohmann::json* c = FindDumpedComponent(FindDumpedObject(dump["objects"], path), type);
    EXPECT_NE(c, nullptr) << "no " << type << " at " << path;
    return c ? *c : none;
}

// Whether the object at `path` is shown in the dumped scene.
inline bool DumpedShown(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = FindDumpedObject(dump["objects"], path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

}  // namespace ptable::test
