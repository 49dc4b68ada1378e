/*
 * Switches the table between two palettes by recolouring the cell backgrounds and showing or
 * hiding a shape on each element cell. Start reads the kept choice, collects the backgrounds and
 * builds the shapes once; Flip and SetOn then store the new choice and call Apply. plates_ and
 * shapes_ run parallel to FilledCells(), so one index means the same cell in all three. ColorKey
 * finds out about a change by asking for Palette(), not by being told.
 */
#include "app/table/ColorBlindMode.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/table/CellOverlay.h"
#include "app/table/ColorVision.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

constexpr const char* kLostChoice = "[table] could not keep the colour choice in the data folder";

// Where a shape sits in its cell: the top left corner, beside the number.
constexpr pt::Vec2 kShapeMin{0.03f, 0.64f};
// With kShapeMin this gives a box 22% of the cell's width and 34% of its height; y runs upward, so
// 0.98 is near the top.
constexpr pt::Vec2 kShapeMax{0.25f, 0.98f};

pt::Color ToColor(const PaletteColor& c) {
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

// Clamps and then rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Alpha is dropped.
Srgb ToSrgb(pt::Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

}  // namespace

void ColorBlindMode::Start() {
    auto& device = pt::Engine::Current().device;
    if (auto kept = device.ReadSetting(kSettingName)) {
        std::string word = *kept;
        // Trailing line ends and spaces are cut so that a file ending in a newline still matches.
        // A missing file or any other word leaves the standard palette.
        while (!word.empty() && (word.back() == '\n' || word.back() == '\r' || word.back() == ' '))
            word.pop_back();
        on_ = word == kColorBlindWord;
    }
    for (const FilledCell& c : FilledCells()) {
        pt::Object* cell = table ? table->Find(CellPathInTable(c.row, c.column)) : nullptr;
        // A cell that is not found still adds a null, which keeps the later indexes in step. The
        // cells are looked up only here, so they must exist before Start.
        plates_.push_back(cell ? cell->GetComponent<pt::Image>() : nullptr);
    }
    if (shapes) {
        for (const FilledCell& c : FilledCells()) {
            // A placeholder's wide range label leaves no room, and the series
            // row below it carries the shape.
            if (c.atomicNumber == 0) {
                // The null holds the placeholder's position in shapes_.
                shapes_.push_back(nullptr);
                continue;
            }
            pt::Object* o = shapes->AddChild("Shape" + std::string(c.label));
            o->AddComponent<pt::RectTransform>();
            auto* span = o->AddComponent<CellSpan>();
            span->Cover(c.row, c.column);
            span->anchorMin = kShapeMin;
            span->anchorMax = kShapeMax;
            auto* text = o->AddComponent<pt::Text>();
            // Category numbers start at 1 and the cues at 0, hence the - 1.
            text->text =
                std::string(kCategoryCues[static_cast<size_t>(CategoryOfColorId(c.colorId) - 1)]);
            text->alignment = pt::TextAnchor::MiddleCenter;
            text->wrap = false;
            text->bestFit = true;
            text->fontSize = 13;
            text->minFontSize = 5;
            shapes_.push_back(o);
        }
    }
    if (switchPlate)
        if (auto* button = switchPlate->GetComponent<pt::Button>())
            button->onClick.Add("ColorBlindMode.Flip", [this] { Flip(); });
    // The table starts in its own palette; only the other one needs applying.
    if (on_)
        Apply();
    else if (shapes)
        shapes->SetActive(false);
    // Needed for the path where Apply did not run; after Apply it only sets the same colour again.
    ShowSwitch();
}

void ColorBlindMode::Flip() {
    SetOn(!on_);
}

// The mode changes even when the setting cannot be written: the choice then holds for this run, a
// line is logged and kept_ turns false.
void ColorBlindMode::SetOn(bool on) {
    on_ = on;
    kept_ = pt::Engine::Current().device.WriteSetting(kSettingName,
                                                      on ? kColorBlindWord : kStandardWord);
    if (!kept_) pt::Log::Write(kLostChoice);
    Apply();
}

void ColorBlindMode::Apply() {
    const auto& cells = FilledCells();
    // The second bound covers a call before Start has filled plates_; such a call only sets the
    // shapes' visibility and the switch colour.
    for (size_t i = 0; i < cells.size() && i < plates_.size(); ++i) {
        // This also leaves the shape's ink as it was, since there is no plate to contrast with.
        if (!plates_[i]) continue;
        pt::Color color = ToColor(CellColor(cells[i].colorId, Palette()));
        plates_[i]->color = color;
        // The shape takes the ink that reads best on its cell's new colour.
        if (i < shapes_.size() && shapes_[i])
            if (auto* text = shapes_[i]->GetComponent<pt::Text>()) {
                Srgb p = ToSrgb(color);
                // On a tie the dark ink is used. On a white plate, white ink has a contrast of 1,
                // so dark wins.
                text->color = ContrastRatio(p, ToSrgb(lightInk)) > ContrastRatio(p, ToSrgb(darkInk))
                                  ? lightInk
                                  : darkInk;
            }
    }
    // The shapes are built in either mode and only hidden when it is off, so switching creates
    // nothing.
    if (shapes) shapes->SetActive(on_);
    ShowSwitch();
}

void ColorBlindMode::ShowSwitch() {
    if (!switchPlate) return;
    if (auto* image = switchPlate->GetComponent<pt::Image>())
        image->color = on_ ? switchOn : switchOff;
}

void ColorBlindMode::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["on"] = on_;
    out["kept"] = kept_;
}

}  // namespace ptable
