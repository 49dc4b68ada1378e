/*
 * Turns the engine's current state into one JSON tree and writes it out as text. DumpScene gathers
 * the engine-wide values and calls DumpObject for each root, which recurses through the children
 * and lets each component add its own fields. WriteDump chains the steps: build the tree, turn it
 * into text, write the file.
 */
#include "platform/automation/Dump.h"

#include "platform/core/Files.h"

namespace pt {

nlohmann::json DumpObject(const Object& object) {
    nlohmann::json o;
    o["name"] = object.name;
    o["path"] = object.Path();
    o["active"] = object.ActiveSelf();
    o["activeInHierarchy"] = object.ActiveInHierarchy();
    auto comps = nlohmann::json::array();
    for (const auto& c : object.Components()) {
        nlohmann::json cj = nlohmann::json::object();
        cj["type"] = c->TypeName();
        cj["enabled"] = c->enabled;
        // A std::exception from Describe costs only the rest of that component's entry: fields
        // written before the throw stay, and the loop goes on.
        try {
            c->Describe(cj);
        } catch (const std::exception& e) {
            cj["describeError"] = e.what();
        }
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    auto children = nlohmann::json::array();
    for (const auto& child : object.Children()) children.push_back(DumpObject(*child));
    o["children"] = std::move(children);
    return o;
}

nlohmann::json DumpScene(const Engine& engine) {
    nlohmann::json d;
    const Scene* scene = engine.ActiveScene();
    // With no active scene the name is null and objects stays an empty array, so both keys are
    // present either way.
    d["scene"] = scene ? nlohmann::json(scene->Name()) : nlohmann::json(nullptr);
    d["frame"] = engine.FrameCount();
    d["time"] = engine.Time();
    auto objects = nlohmann::json::array();
    if (scene)
        for (const auto& r : scene->Roots()) objects.push_back(DumpObject(*r));
    d["objects"] = std::move(objects);
    const Rect& field = engine.TextInputField();
    d["textInput"] = {{"on", engine.TextInputOn()},
                      {"field", {field.x, field.y, field.w, field.h}}};
    nlohmann::json device;
    engine.device.Describe(device);
    d["device"] = std::move(device);
    // The backend may be null; a default FrameWork then keeps the frameWork entry in place.
    const FrameWork work =
        engine.GetBackend() ? engine.GetBackend()->MeasuredFrameWork() : FrameWork{};
    d["frameWork"] = {{"frames", work.frames}, {"seconds", work.seconds}};
    return d;
}

std::string DumpText(const nlohmann::json& dump) {
    // Replace, not throw, on invalid UTF-8 in a text: a dump must always come out.
    return dump.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

bool WriteDump(const Engine& engine, const std::string& path, std::string& error) {
    return WriteFileWhole(path, DumpText(DumpScene(engine)), error);
}

}  // namespace pt
