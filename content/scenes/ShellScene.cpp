// Shell controls of the table scene: the StartPtableApp controller, the
// view-control buttons in the left column, the help panel over everything,
// and the gesture components on the atom container.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/TableScene.h"
#include "platform/core/Describe.h"
#include "platform/gestures/TouchGestures.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;

// Button pictures are drawn at twice their on-screen size so they stay sharp
// on denser screens.
constexpr int kPictureSize = 128;
constexpr float kButtonSize = 64;
// Left column of the screen plan: x 0..90, below the top bar (y 64) and
// above the player (y 596).
constexpr float kColumnCentreX = 45;
constexpr float kColumnTop = 72;
constexpr float kButtonPitch = 74;

const Color kPictureText = Color::White();
const Color kArabicGreen = Color::Bytes(0, 122, 61);
const Color kEnglishNavy = Color::Bytes(1, 33, 105);
const Color kFrenchBlue = Color::Bytes(0, 85, 164);
const Color kAxisTeal = Color::Bytes(0, 128, 128);
const Color kGestureOn = Color::Bytes(46, 139, 87);
const Color kGestureOff = Color::Bytes(105, 105, 115);
const Color kTableOrange = Color::Bytes(214, 120, 30);
const Color kResetPurple = Color::Bytes(110, 70, 160);
const Color kHelpBlue = Color::Bytes(40, 110, 200);
const Color kCloseRed = Color::Bytes(190, 45, 45);
const Color kCellYellow = Color::Bytes(200, 170, 40);
const Color kHintGrey = Color::Bytes(70, 80, 100);
// Opaque: the atom view under it would show through as a ghost behind the texts.
const Color kPanelColor{0.07f, 0.09f, 0.17f, 1};

pt::SpritePtr Plate(const char* name, const char* label, Color plate) {
    return pt::Sprite::FromText(name, label, kPictureText, plate, kPictureSize, kPictureSize);
}

struct ShellPictures {
    std::vector<pt::SpritePtr> language, axis, movement, resize;
    pt::SpritePtr table, reset, help, close, cell, moveHint, rotateHint, scaleHint;
};

ShellPictures MakePictures() {
    ShellPictures p;
    // By language index: Arabic, English, French.
    p.language = {Plate("LangAR", "AR", kArabicGreen), Plate("LangEN", "EN", kEnglishNavy),
                  Plate("LangFR", "FR", kFrenchBlue)};
    // By axis state: 0 twist about y, 1 about x, 2 no twist.
    p.axis = {Plate("AxisY", "↻Y", kAxisTeal), Plate("AxisX", "↻X", kAxisTeal),
              Plate("AxisNone", "⊘", kGestureOff)};
    // Entry 0 while the gesture is on, 1 while off.
    p.movement = {Plate("DragOn", "✥ on", kGestureOn), Plate("DragOff", "✥ off", kGestureOff)};
    p.resize = {Plate("PinchOn", "⇲ on", kGestureOn), Plate("PinchOff", "⇲ off", kGestureOff)};
    p.table = Plate("TableButton", "▦", kTableOrange);
    p.reset = Plate("ResetButton", "⟲", kResetPurple);
    p.help = Plate("HelpButton", "?", kHelpBlue);
    p.close = Plate("CloseButton", "✕", kCloseRed);
    p.cell = Plate("ElementCell", "He", kCellYellow);
    p.moveHint = Plate("DragHint", "✥", kHintGrey);
    p.rotateHint = Plate("TwistHint", "↻", kHintGrey);
    p.scaleHint = Plate("PinchHint", "⇲", kHintGrey);
    return p;
}

// An interface object of fixed size at an anchor of its parent.
pt::Object* Placed(pt::Object* parent, const std::string& name, Vec2 anchor, Vec2 position,
                   Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Place(anchor, position, size, pivot);
    return o;
}

// A button whose own image is its picture.
pt::Button* PictureButton(pt::Object* parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size, const pt::SpritePtr& picture) {
    pt::Object* o = Placed(parent, name, anchor, position, size);
    o->AddComponent<pt::Image>()->sprite = picture;
    return o->AddComponent<pt::Button>();
}

// A button whose picture is shown by its child "Image", which the
// controller swaps per language or switch state.
pt::Button* ButtonWithPictureChild(pt::Object* parent, const std::string& name, Vec2 anchor,
                                   Vec2 position, Vec2 size, const pt::SpritePtr& picture) {
    pt::Object* o = Placed(parent, name, anchor, position, size);
    // Transparent, but it takes the press tint and the pointer.
    o->AddComponent<pt::Image>()->color = Color::Clear();
    auto* button = o->AddComponent<pt::Button>();
    pt::Object* image = AddUiObject(o, "Image");
    image->AddComponent<pt::Image>()->sprite = picture;
    return button;
}

// Centre of slot `slot` of the left column, relative to the top left corner.
Vec2 ColumnSlot(int slot) {
    return {kColumnCentreX, -(kColumnTop + kButtonSize / 2 + kButtonPitch * slot)};
}

pt::Text* AddText(pt::Object* parent, const std::string& name, Vec2 leftTop, float rightMargin,
                  float height, float fontSize, bool bold) {
    // Stretched across the parent, from leftTop.x to the right margin.
    pt::Object* o = parent->AddChild(name);
    auto* rt = o->AddComponent<pt::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {leftTop.x, leftTop.y};
    rt->sizeDelta = {-(leftTop.x + rightMargin), height};
    auto* text = o->AddComponent<pt::Text>();
    text->fontSize = fontSize;
    text->bold = bold;
    text->color = Color::White();
    return text;
}

// Help panel layout, in canvas units.
// Over the atom view between the left column and the info panel (x 105..885),
// from under the top bar (y 72) down to above the player's track name, which
// ends 168 units above the bottom edge: y 72..546 on the reference screen.
constexpr Vec2 kPanelSize{780, 474};
constexpr float kPanelCentreX = -145;
constexpr float kPanelTop = 72;
constexpr float kPanelBottomReserve = 174;
// Upright: right of the column, 10 units from the right edge, as tall.
constexpr float kUprightPanelLeft = 100;
constexpr float kUprightPanelRight = 10;
constexpr float kCloseSize = 44;
constexpr float kCloseInset = 28;  // centre of a close button from the panel's corner
constexpr float kTitleTop = 14;
constexpr float kTitleSide = 70;  // clear of the close buttons
constexpr int kRows = 10;
constexpr float kRowTop = 60;
constexpr float kRowBottomPadding = 14;
constexpr float kRowPitch = 40;  // at most; a lower panel packs the rows closer
constexpr float kRowIcon = 34;
constexpr float kRowIconGap = 6;
constexpr float kRowIconCentreX = 46;
constexpr float kRowTextLeft = 84;
constexpr float kRowTextRight = 28;
constexpr float kRowTextSize = 20;
// A one-line text's top this far above the icon's centre sits level with it.
constexpr float kRowTextRise = 13;
// A long text on a narrow panel (French, upright) or a low one (a wide
// phone) shrinks, and wraps into two lines, rather than run over the next row.
constexpr float kRowTextMinSize = 12;

// Fits the help panel between the top bar and the track name of whatever
// screen it is on (no taller than on the reference screen), and spreads the
// ten rows over its height. Each row's icon and text keep the side their
// reading direction gives them: the rows write the left-to-right placement
// that the icon's and text's ReadingSidePlacement mirror for Arabic.
// Shows the picture another image shows right now: a help row's icon is the
// current picture of the button it explains (the language button says AR in
// Arabic, the drag button "off" while dragging is off). Every frame while the
// help panel shows.
class SamePictureAs : public pt::Component {
    PT_COMPONENT(SamePictureAs)
  public:
    const pt::Image* source = nullptr;
    void Update() override {
        if (source) GetObject().Require<pt::Image>().sprite = source->sprite;
    }
    void Describe(nlohmann::json& out) const override { out["source"] = pt::RefJson(source); }
};

class HelpRowsLayout : public pt::LayoutController {
    PT_COMPONENT(HelpRowsLayout)
  public:
    std::vector<pt::ReadingSidePlacement*> icons, texts;

    void PlaceSelf(pt::RectTransform& own, const pt::LayoutContext& context) override {
        const float room = context.parent.h / context.scale - kPanelTop - kPanelBottomReserve;
        own.sizeDelta.y = std::min(kPanelSize.y, std::max(room, 0.0f));
    }

    void PlaceChildren(pt::Object&, const pt::Rect& rect,
                       const pt::LayoutContext& context) override {
        const float height = rect.h / context.scale;
        const float pitch =
            std::clamp((height - kRowTop - kRowBottomPadding) / kRows, 1.0f, kRowPitch);
        const float icon = std::min(kRowIcon, pitch - kRowIconGap);
        for (size_t i = 0; i < icons.size() && i < texts.size(); ++i) {
            const float top = kRowTop + pitch * static_cast<float>(i);
            const float centre = top + icon / 2;
            icons[i]->leftToRight =
                pt::RectPlacement::At({0, 1}, {kRowIconCentreX, -centre}, {icon, icon});
            const float textTop = std::max(top, centre - kRowTextRise);
            // Stretched across the panel between the icon column and the right margin.
            texts[i]->leftToRight = {{0, 1},
                                     {1, 1},
                                     {0, 1},
                                     {kRowTextLeft, -textTop},
                                     {-(kRowTextLeft + kRowTextRight), top + pitch - textTop}};
        }
    }

    void Describe(nlohmann::json& out) const override {
        out["icons"] = icons.size();
        out["texts"] = texts.size();
    }
};

}  // namespace

void BuildShell(pt::Scene&, TableSceneParts& parts) {
    // The gestures are ready before the controller switches them at its start.
    pt::Object* atom = parts.atomContainer;
    atom->AddComponent<pt::TouchTranslate>();
    atom->AddComponent<pt::TouchScale>();
    // Twist about y, the axis of state 0, until the axis button is first pressed.
    atom->AddComponent<pt::TouchRotate>()->axis = {0, 1, 0};

    auto* app = parts.controllers->AddComponent<StartPtableApp>();
    parts.startPtableApp = app;
    app->P_tableContainer = parts.tableContainer;
    app->AtomContainer = atom;
    app->atomChanger = parts.atomChanger;
    if (parts.atomChanger) parts.atomChanger->startPtableApp = app;

    ShellPictures pics = MakePictures();
    app->LangButtonImage = pics.language;
    app->OrbitDirectionButtonImage = pics.axis;
    app->MoveMentButtonImage = pics.movement;
    app->ResizeButtonImage = pics.resize;

    // Left column, top to bottom.
    const Vec2 topLeft{0, 1};
    const Vec2 buttonSize{kButtonSize, kButtonSize};
    pt::Object* column = parts.controlsLayer;
    app->PtableButton =
        PictureButton(column, "PtableButton", topLeft, ColumnSlot(0), buttonSize, pics.table);
    app->LangButton = ButtonWithPictureChild(column, "LangButton", topLeft, ColumnSlot(1),
                                             buttonSize, pics.language[1]);
    app->ChangeOrintaionDirectionButton = PictureButton(
        column, "ChangeOrintaionDirectionButton", topLeft, ColumnSlot(2), buttonSize, pics.axis[0]);
    app->MoveMentButton = ButtonWithPictureChild(column, "MoveMentButton", topLeft, ColumnSlot(3),
                                                 buttonSize, pics.movement[0]);
    app->ResizeButton = ButtonWithPictureChild(column, "ResizeButton", topLeft, ColumnSlot(4),
                                               buttonSize, pics.resize[0]);
    app->ResetAtomContainerBoutton = PictureButton(column, "ResetAtomContainerBoutton", topLeft,
                                                   ColumnSlot(5), buttonSize, pics.reset);
    app->HelpButton =
        PictureButton(column, "HelpButton", topLeft, ColumnSlot(6), buttonSize, pics.help);

    // Help panel over everything; the controller hides it at start.
    pt::Object* panel = Placed(parts.overlayLayer, "HelpPanel", {0.5f, 1},
                               {kPanelCentreX, -kPanelTop}, kPanelSize, {0.5f, 1});
    pt::OrientationPlacement& placement = pt::PlaceByOrientation(*panel);
    placement.portrait = {{0, 1},
                          {1, 1},
                          {0.5f, 1},
                          {(kUprightPanelLeft - kUprightPanelRight) / 2, -kPanelTop},
                          {-(kUprightPanelLeft + kUprightPanelRight), kPanelSize.y}};
    // After the orientation's placement: it sets the height that one leaves.
    auto* rows = panel->AddComponent<HelpRowsLayout>();
    panel->AddComponent<pt::Image>()->color = kPanelColor;
    app->HelpPanel = panel;

    app->HelpMainLable =
        AddText(panel, "HelpTitle", {kTitleSide, -kTitleTop}, kTitleSide, 40, 30, true);

    // Each explanation sits beside a small copy of the picture it explains,
    // in the order of the help texts; the buttons whose picture changes lend
    // it as it is.
    const pt::SpritePtr rowPictures[] = {
        pics.language[1], pics.cell,  pics.axis[0],  pics.movement[0], pics.resize[0],
        pics.reset,       pics.table, pics.moveHint, pics.rotateHint,  pics.scaleHint,
    };
    auto pictureOf = [](pt::Button* b, bool child) {
        pt::Object& o = child ? b->GetObject().Get("Image") : b->GetObject();
        return &o.Require<pt::Image>();
    };
    const pt::Image* rowSources[] = {
        pictureOf(app->LangButton, true),
        nullptr,
        pictureOf(app->ChangeOrintaionDirectionButton, false),
        pictureOf(app->MoveMentButton, true),
        pictureOf(app->ResizeButton, true),
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    for (int i = 0; i < kRows; ++i) {
        // Where the rows go is the rows layout's; these are placeholders until its first pass.
        pt::Object* icon =
            Placed(panel, "HelpIcon" + std::to_string(i), {0, 1}, {0, 0}, {kRowIcon, kRowIcon});
        auto* image = icon->AddComponent<pt::Image>();
        image->sprite = rowPictures[i];
        image->raycastTarget = false;
        if (rowSources[i]) icon->AddComponent<SamePictureAs>()->source = rowSources[i];
        pt::Text* text = AddText(panel, "HelpText" + std::to_string(i), {kRowTextLeft, 0},
                                 kRowTextRight, kRowPitch, kRowTextSize, false);
        text->bestFit = true;
        text->minFontSize = kRowTextMinSize;
        app->HelpLables.push_back(text);
        // Arabic is aligned right: its rows read from the right, picture first.
        rows->icons.push_back(&pt::FollowReadingSide(*icon, text));
        rows->texts.push_back(&pt::FollowReadingSide(text->GetObject(), text));
    }

    // Close buttons: top right for left-to-right languages, top left for Arabic.
    app->XHelpButton = PictureButton(panel, "XHelpButton", {1, 1}, {-kCloseInset, -kCloseInset},
                                     {kCloseSize, kCloseSize}, pics.close);
    app->XHelpButtonAr = PictureButton(panel, "XHelpButtonAr", {0, 1}, {kCloseInset, -kCloseInset},
                                       {kCloseSize, kCloseSize}, pics.close);
}

}  // namespace ptable
