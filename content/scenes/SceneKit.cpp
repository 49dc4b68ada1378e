#include "content/scenes/SceneKit.h"

#include "platform/ui/RectTransform.h"

namespace ptable {

pt::Object* AddUiObject(pt::Object* parent, const std::string& name) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Stretch();
    return o;
}

pt::Object* Placed(pt::Object* parent, const std::string& name, pt::Vec2 anchor, pt::Vec2 position,
                   pt::Vec2 size, pt::Vec2 pivot) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Place(anchor, position, size, pivot);
    return o;
}

pt::Object* PlacedFromTopLeft(pt::Object* parent, const std::string& name, pt::Vec2 topLeft,
                              pt::Vec2 size) {
    return Placed(parent, name, {0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
}

pt::SpritePtr ButtonPicture(const std::string& name, const std::string& glyph, pt::Color plate,
                            float size, float cornerRadius) {
    const int px = static_cast<int>(size) * kPictureScale;
    return pt::Sprite::FromText(name, glyph, pt::Color::White(), plate, px, px, cornerRadius);
}

}  // namespace ptable
