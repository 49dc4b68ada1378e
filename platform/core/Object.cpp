/*
 * Keeps the tree of scene objects. A parent owns its children and the scene owns the top-level
 * objects, so moving or reordering an object passes its owning pointer between or within those
 * lists, and plain pointers to it stay valid. Components are registered with the scene when
 * attached and unregistered when their object goes. Hiding or destroying an object also stops its
 * components' tasks in the current engine, if there is one.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace pt {

Object::Object(Scene* scene, Object* parent, std::string n)
    : name(std::move(n)), scene_(scene), parent_(parent) {}

Object::~Object() {
    // Components go first, while their object and children still exist.
    for (auto& c : components_) {
        // This loop finishes before the first component is destroyed, so neither the engine nor
        // the scene is still asked to serve one of them while the others go.
        if (Engine::HasCurrent()) Engine::Current().StopTasksOf(c.get());
        if (scene_) scene_->Unregister(c.get());
    }
    components_.clear();
    children_.clear();
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool shown) {
    if (active_ == shown) return;
    active_ = shown;
    // Only hiding has work to do here: tasks stopped by it are not started again when the object
    // is shown. The children's own flags stay as they are.
    if (!shown) SetActiveSubtreeChanged();
}

// Hiding ends the frame tasks of every component at or below this object.
void Object::SetActiveSubtreeChanged() {
    if (!Engine::HasCurrent()) return;
    auto& engine = Engine::Current();
    for (auto& c : components_) engine.StopTasksOf(c.get());
    for (auto& child : children_) child->SetActiveSubtreeChanged();
}

Object* Object::AddChild(std::string childName) {
    if (scene_) return scene_->CreateObject(std::move(childName), this);
    children_.push_back(std::make_unique<Object>(nullptr, this, std::move(childName)));
    return children_.back().get();
}

void Object::SetParent(Object* newParent) {
    if (newParent == parent_) return;
    std::unique_ptr<Object> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise destroy this object
            // in the middle of its own method.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    parent_ = newParent;
    auto& to = newParent ? newParent->children_ : scene_->roots_;
    // The object becomes the last of its new siblings.
    to.push_back(std::move(self));
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts in the list without this object, which is where it should end up: in A B C
    // D, moving A to 2 leaves B C D and then gives B C A D.
    list.insert(list.begin() + index, std::move(self));
}

Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    for (std::string_view part = TakePathName(path); !part.empty(); part = TakePathName(path)) {
        const Object* next = nullptr;
        for (auto& c : cur->children_) {
            // The first child of that name wins and the search does not go back: if only the
            // second of two children "a" has a "b", then "a/b" is not found.
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object& Object::Get(std::string_view path) const {
    if (Object* o = Find(path)) return *o;
    throw MissingObject("no object at '" + std::string(path) + "' below '" + Path() + "'");
}

std::string Object::Path() const {
    std::string p = name;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

void Object::Attach(std::unique_ptr<Component> c) {
    // The owner is set first, so the scene is handed a component that already knows its object.
    c->owner_ = this;
    if (scene_) scene_->Register(c.get());
    components_.push_back(std::move(c));
}

}  // namespace pt
