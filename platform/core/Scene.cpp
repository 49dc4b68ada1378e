/*
 * Keeps a tree of objects, owned from the root list downwards, and beside it a flat list of raw
 * component pointers. Paths are looked up one name at a time over string views, without copying
 * the names. Destroy only queues an object; ApplyDestroys later frees it, and components that
 * unregister on the way blank their slots so the other indices stay put. The same pass then closes
 * the gaps and renumbers the slots.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace pt {

// Empty names are skipped, so "a//b" gives "a" and leaves "/b", and the next call passes the
// leading slash and gives "b". An empty result therefore means only that the path is used up.
std::string_view TakePathName(std::string_view& rest) {
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (!name.empty()) return name;
    }
    return {};
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::string_view name = TakePathName(path); !name.empty(); name = TakePathName(path))
        parts.push_back(name);
    return parts;
}

Scene::Scene(std::string name) : name_(std::move(name)) {}

// The roots are emptied here because components_ is declared after roots_ and would otherwise be
// destroyed first, while Unregister still needs it.
Scene::~Scene() {
    // Children unregister their components as they go; clear bottom-up.
    while (!roots_.empty()) roots_.pop_back();
}

Object* Scene::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(this, parent, std::move(name));
    Object* raw = obj.get();
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        roots_.push_back(std::move(obj));
    return raw;
}

Object* Scene::Find(std::string_view path) const {
    const std::string_view first = TakePathName(path);
    if (first.empty()) return nullptr;
    Object* top = nullptr;
    // The earliest shown root with the name wins; a hidden root of the same name is passed over.
    for (auto& r : roots_) {
        if (r->ActiveSelf() && r->name == first) {
            top = r.get();
            break;
        }
    }
    if (!top) return nullptr;
    return path.empty() ? top : top->Find(path);
}

Object& Scene::Get(std::string_view path) const {
    if (Object* o = Find(path)) return *o;
    // Find shortened its own copy of the view, so `path` is still whole for the message.
    throw MissingObject("no object at scene path '" + std::string(path) + "' in scene '" + name_ +
                        "' (the first name is looked up among the shown top-level objects)");
}

Object* Scene::CloneInto(const Object& src, Object* parent, std::string name) {
    Object* copy = CreateObject(std::move(name), parent);
    copy->active_ = src.active_;
    copy->transform.localPosition = src.transform.localPosition;
    copy->transform.localRotation = src.transform.localRotation;
    copy->transform.localScale = src.transform.localScale;
    for (auto& c : src.components_) copy->Attach(c->CloneComponent());
    for (auto& child : src.children_) CloneInto(*child, copy, child->name);
    return copy;
}

Object* Scene::Instantiate(const Object& templ, Object* parent, std::string newName) {
    return CloneInto(templ, parent, std::move(newName));
}

void Scene::Destroy(Object* obj) {
    if (obj &&
        std::find(pendingDestroy_.begin(), pendingDestroy_.end(), obj) == pendingDestroy_.end())
        pendingDestroy_.push_back(obj);
}

void Scene::ApplyDestroys() {
    // The member list is emptied first, so a Destroy call made while objects are being freed lands
    // in the next pass.
    auto pending = std::exchange(pendingDestroy_, {});
    // An object whose ancestor also goes is freed with it; skip it up front,
    // before any pointer in the list can dangle.
    auto queued = [&](const Object* o) {
        return std::find(pending.begin(), pending.end(), o) != pending.end();
    };
    std::vector<Object*> tops;
    for (Object* obj : pending) {
        bool underQueued = false;
        // With A and its child A/B both queued, B finds A above it and is left out; erasing A
        // frees both.
        for (const Object* a = obj->parent_; a && !underQueued; a = a->parent_)
            underQueued = queued(a);
        if (!underQueued) tops.push_back(obj);
    }
    for (Object* obj : tops) {
        auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
        if (it != list.end()) list.erase(it);
    }
    if (compactNeeded_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                          components_.end());
        // Each slot must match its new index: in [x, null, y], y moves from slot 2 to slot 1.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneSlot_ = i;
        compactNeeded_ = false;
    }
}

void Scene::Unregister(Component* c) {
    // Nulled, not erased: the engine may be walking this list right now.
    if (c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c) {
        components_[c->sceneSlot_] = nullptr;
        compactNeeded_ = true;
        return;
    }
    // The stored slot did not hold this component, so search the whole list for it.
    for (auto& p : components_) {
        if (p == c) {
            p = nullptr;
            compactNeeded_ = true;
            return;
        }
    }
}

// Walks the tree with its own stack instead of recursion, and counts hidden objects too.
size_t Scene::ObjectCount() const {
    size_t n = 0;
    std::vector<const Object*> stack;
    for (auto& r : roots_) stack.push_back(r.get());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        ++n;
        for (auto& c : o->Children()) stack.push_back(c.get());
    }
    return n;
}

}  // namespace pt
