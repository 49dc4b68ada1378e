// Shell controls of the table scene: the StartPtableApp controller, the
// view-control buttons in the left column, the help panel over everything,
// and the gesture components on the atom container.
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/shell/HelpPanelLayout.h"
#include "app/shell/Languages.h"
#include "app/shell/PictureLabels.h"
#include "app/shell/ScreenPlan.h"
#include "app/shell/StartPtableApp.h"
#include "content/scenes/TableScene.h"
#include "platform/gestures/TouchGestures.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

using pt::Color;
using pt::Vec2;

// The view-control buttons' size, as the screen plan has their slots.
const float kButtonSize = PlanFor(ScreenShape::Landscape).controlSize;

const Color kResetPurple = Color::Bytes(110, 70, 160);
const Color kCloseRed = Color::Bytes(190, 45, 45);
const Color kCellYellow = Color::Bytes(200, 170, 40);
const Color kHintGrey = Color::Bytes(70, 80, 100);

pt::SpritePtr Plate(const char* name, const char* label, Color plate) {
    return ButtonPicture(name, label, plate, kButtonSize);
}

struct ShellPictures {
    std::vector<pt::SpritePtr> language, axis, movement, resize;
    pt::SpritePtr table, reset, help, close, cell, moveHint, rotateHint, scaleHint;
};

ShellPictures MakePictures() {
    ShellPictures p;
    // By language index, as the language table gives them.
    for (const Language& l : Languages())
        p.language.push_back(Plate((std::string("Lang") + l.label).c_str(), l.label, l.plate));
    // By axis state: 0 twist about y, 1 about x, 2 no twist.
    p.axis = {Plate("AxisY", "↻Y", palette::kTeal), Plate("AxisX", "↻X", palette::kTeal),
              Plate("AxisNone", "⊘", palette::kSwitchOff)};
    // Entry 0 while the gesture is on, 1 while off.
    p.movement = {Plate("DragOn", "✥ on", palette::kSwitchOn),
                  Plate("DragOff", "✥ off", palette::kSwitchOff)};
    p.resize = {Plate("PinchOn", "⇲ on", palette::kSwitchOn),
                Plate("PinchOff", "⇲ off", palette::kSwitchOff)};
    p.table = Plate("TableButton", "▦", palette::kOrange);
    p.reset = Plate("ResetButton", "⟲", kResetPurple);
    p.help = Plate("HelpButton", "?", palette::kInfoBlue);
    p.close = Plate("CloseButton", "✕", kCloseRed);
    p.cell = Plate("ElementCell", "He", kCellYellow);
    p.moveHint = Plate("DragHint", "✥", kHintGrey);
    p.rotateHint = Plate("TwistHint", "↻", kHintGrey);
    p.scaleHint = Plate("PinchHint", "⇲", kHintGrey);
    return p;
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
    return ControlSlot(PlanFor(ScreenShape::Landscape), slot).anchoredPosition;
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

// Help panel, in canvas units; its place is the screen plan's, its rows the
// rows layout's.
constexpr float kCloseSize = 44;
constexpr float kCloseInset = 28;  // centre of a close button from the panel's corner
constexpr float kTitleTop = 14;
constexpr float kTitleSide = 70;  // clear of the close buttons
constexpr float kRowTextSize = 20;
// A long text on a narrow panel (French, upright) or a low one (a wide
// phone) shrinks, and wraps into two lines, rather than run over the next row.
constexpr float kRowTextMinSize = 12;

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
    // Their words in the interface language.
    auto* words = parts.controllers->AddComponent<PictureLabels>();
    words->app = app;
    words->labels = {{pics.movement[0], "✥", "switch.on"},
                     {pics.movement[1], "✥", "switch.off"},
                     {pics.resize[0], "⇲", "switch.on"},
                     {pics.resize[1], "⇲", "switch.off"}};

    // Left column, top to bottom.
    const Vec2 topLeft{0, 1};
    const Vec2 buttonSize{kButtonSize, kButtonSize};
    pt::Object* column = parts.controlsLayer;
    app->PtableButton =
        PictureButton(column, "PtableButton", topLeft, ColumnSlot(0), buttonSize, pics.table);
    app->LangButton = ButtonWithPictureChild(column, "LangButton", topLeft, ColumnSlot(1),
                                             buttonSize, pics.language[FallbackLanguage()]);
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
    // The same slots make a bar across the bottom of an upright screen.
    pt::Button* slots[] = {
        app->PtableButton,   app->LangButton,   app->ChangeOrintaionDirectionButton,
        app->MoveMentButton, app->ResizeButton, app->ResetAtomContainerBoutton,
        app->HelpButton};
    for (int i = 0; i < 7; ++i) PlaceOnControlSlot(slots[i]->GetObject(), i);

    // Help panel over everything; the controller hides it at start.
    pt::Object* panel = AddUiObject(parts.overlayLayer, "HelpPanel");
    PlaceOnPlan(*panel, &ScreenPlan::helpPanel);
    // After the orientation's placement: it sets the height that one leaves.
    auto* rows = panel->AddComponent<HelpRowsLayout>();
    panel->AddComponent<pt::Image>()->color = palette::kPanel;
    app->HelpPanel = panel;

    app->HelpMainLable =
        AddText(panel, "HelpTitle", {kTitleSide, -kTitleTop}, kTitleSide, 40, 30, true);

    // Each explanation sits beside a small copy of the picture it explains,
    // in the order of the help texts; the buttons whose picture changes lend
    // it as it is.
    const pt::SpritePtr rowPictures[] = {
        pics.language[FallbackLanguage()],
        pics.cell,
        pics.axis[0],
        pics.movement[0],
        pics.resize[0],
        pics.reset,
        pics.table,
        pics.moveHint,
        pics.rotateHint,
        pics.scaleHint,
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
    for (int i = 0; i < kHelpRows; ++i) {
        // Where the rows go is the rows layout's; these are placeholders until its first pass.
        pt::Object* icon = Placed(panel, "HelpIcon" + std::to_string(i), {0, 1}, {0, 0},
                                  {kHelpRowIcon, kHelpRowIcon});
        auto* image = icon->AddComponent<pt::Image>();
        image->sprite = rowPictures[i];
        image->raycastTarget = false;
        if (rowSources[i]) icon->AddComponent<SamePictureAs>()->source = rowSources[i];
        pt::Text* text = AddText(panel, "HelpText" + std::to_string(i), {kHelpRowTextLeft, 0},
                                 kHelpRowTextRight, kHelpRowPitch, kRowTextSize, false);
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
