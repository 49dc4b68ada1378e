/*
 * Builds the sprite kinds, turns widget state into JSON for the scene dump, and guards the two
 * widgets that hold a private value. The Describe overrides of the components share one pattern:
 * WriteFields copies what the class lists in Fields(), then the method adds by hand what needs
 * converting, such as an enum or a sprite reference, or what is private. Slider and Toggle changes
 * run through a setter that compares first, stores second and raises the event last.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"

namespace pt {

nlohmann::json ColorJson(Color c) {
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

const char* TextAnchorName(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
            return "UpperLeft";
        case TextAnchor::UpperCenter:
            return "UpperCenter";
        case TextAnchor::UpperRight:
            return "UpperRight";
        case TextAnchor::MiddleLeft:
            return "MiddleLeft";
        case TextAnchor::MiddleCenter:
            return "MiddleCenter";
        case TextAnchor::MiddleRight:
            return "MiddleRight";
        case TextAnchor::LowerLeft:
            return "LowerLeft";
        case TextAnchor::LowerCenter:
            return "LowerCenter";
        case TextAnchor::LowerRight:
            return "LowerRight";
    }
    // Reached only by a value outside the nine enumerators, so a caller still gets a usable
    // string.
    return "UpperLeft";
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string path) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->kind = Kind::File;
    s->path = std::move(path);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromText(std::string name, std::string text, Color textColor,
                                         Color plateColor, int width, int height,
                                         float cornerRadius) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->kind = Kind::Text;
    s->text = std::move(text);
    s->textColor = textColor;
    s->plateColor = plateColor;
    s->width = width;
    s->height = height;
    s->cornerRadius = cornerRadius;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<std::uint32_t> rgba) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->kind = Kind::Pixels;
    s->width = width;
    s->height = height;
    s->pixels = std::move(rgba);
    return s;
}

std::shared_ptr<Sprite> Sprite::Solid(std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->kind = Kind::Solid;
    return s;
}

void RectTransform::Describe(nlohmann::json& out) const {
    // A braced list of numbers becomes a JSON array; the library builds an object only from pairs
    // that start with a string.
    out["anchorMin"] = {anchorMin.x, anchorMin.y};
    out["anchorMax"] = {anchorMax.x, anchorMax.y};
    out["anchoredPosition"] = {anchoredPosition.x, anchoredPosition.y};
    out["sizeDelta"] = {sizeDelta.x, sizeDelta.y};
    // Readers index this array, so the order x, y, w, h must stay: the program test adds elements
    // 1 and 3 to get the bottom edge.
    out["screenRect"] = {screenRect.x, screenRect.y, screenRect.w, screenRect.h};
}

void Canvas::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["referenceResolution"] = {referenceResolution.x, referenceResolution.y};
}

void Text::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["alignment"] = TextAnchorName(alignment);
    // Left out without bestFit, since the smallest size plays no part then.
    if (bestFit) out["minFontSize"] = minFontSize;
}

void Image::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    // Both branches are wrapped in json to give the conditional one type. The key is present even
    // without a sprite, with null as its value.
    out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr);
}

void RawImage::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["texture"] = texture ? nlohmann::json(texture->name) : nlohmann::json(nullptr);
}

void Button::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

float Slider::Clamp(float v) const {
    // NaN fails every comparison, so it would pass through the clamp and then never equal value_,
    // raising the event on each call.
    if (std::isnan(v)) v = minValue;
    // std::clamp needs its lower bound first. Sorting the two lets a reversed slider work:
    // minValue 10 and maxValue 0 accept 0 to 10.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float c = Clamp(v);
    // The comparison uses the clamped value: on a 0 to 1 slider standing at 1, SetValue(5) changes
    // nothing and raises nothing.
    if (c == value_) return;
    // Stored before the event, so a listener that reads Value() sees the new value, and one that
    // sets the same value again returns at the check above.
    value_ = c;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero, so they give 0. A reversed range still runs from 0 to 1:
    // from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["value"] = value_;
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again is silent, which also ends the recursion when a listener
    // sets the same state.
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

void Toggle::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["isOn"] = isOn_;
}

void LayoutGroup::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["axis"] = axis == Axis::Horizontal ? "Horizontal" : "Vertical";
}

void TextMesh::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
}

}  // namespace pt
