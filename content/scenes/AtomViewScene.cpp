// The atom view: the Bohr model under AtomContainer and the element's info
// panel on the right of the screen, with AtomChanger wired to both.
//
// Model layout. The rings lie nearly flat, in the ring holder's x-z plane
// about the nucleus, and the camera looks down on them from 42 degrees above,
// so every ring reads as a wide ellipse round the nucleus and none ever turns
// edge-on while the rings spin in their own planes (the orbit animation is
// added with the top bar, the last step). The model is centred on the
// container's origin, which gestures and the reset turn and place it about;
// AtomViewFraming moves the camera so the model fills the part of the screen
// that the controls leave free, whatever the window's shape.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/atom/ElementTables.h"
#include "content/scenes/TableScene.h"
#include "platform/core/Engine.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

constexpr int kRingCount = 7;
// Electron objects per ring: the shells of the fullest element.
const std::array<std::int32_t, kShellCount>& RingCapacity() {
    return kElectronShells.back();
}

constexpr float kFirstRingRadius = 0.85f;
constexpr float kRingSpacing = 0.46f;
constexpr float kRingTube = 0.024f;
constexpr float kElectronRadius = 0.1f;
// The outer ring's radius, and how far its electrons reach beyond it.
constexpr float kOuterRingRadius = kFirstRingRadius + kRingSpacing * (kRingCount - 1);
constexpr float kModelReach = kOuterRingRadius + kElectronRadius;

// How steeply the camera looks down on the flat rings: steep enough that the
// innermost ellipse clears the nucleus, shallow enough that the model stays
// wide rather than tall.
constexpr float kCameraElevationDegrees = 42;
constexpr float kCameraFieldOfView = 36;

// Each ring leans out of the flat plane by its own small angle, towards its
// own side (golden-angle steps), so no two rings share a plane and the model
// does not look machined. While a ring turns about the vertical its lean
// sweeps round with it; the leans fall off outwards because neighbouring outer
// rings are relatively closer, so even when two neighbours lean opposite ways
// towards and away from the camera their ellipses keep apart.
constexpr std::array<float, kRingCount> kTiltDegrees = {5.0f, 4.2f, 3.5f, 2.8f, 2.2f, 1.7f, 1.3f};
constexpr float kTiltSideStepDegrees = 137.5f;
// Where electron 1 of each ring sits, in turns, so the rings' first
// electrons do not line up on one spoke.
constexpr std::array<float, kRingCount> kStartTurn = {0.0f,  0.125f, 0.31f, 0.07f,
                                                      0.22f, 0.4f,   0.16f};

// Warm inner shells to cool outer ones; the shell boxes of the info panel
// use the same colours so the two read together.
const std::array<pt::Color, kRingCount> kRingColors = {
    pt::Color::Bytes(250, 200, 90),  pt::Color::Bytes(250, 152, 102),
    pt::Color::Bytes(237, 120, 153), pt::Color::Bytes(190, 115, 217),
    pt::Color::Bytes(128, 128, 242), pt::Color::Bytes(90, 178, 242),
    pt::Color::Bytes(90, 217, 190)};
// The usual shell letters: the same in every language.
constexpr std::array<const char*, kRingCount> kShellLetters = {"K", "L", "M", "N", "O", "P", "Q"};

const pt::Color kProtonColor = pt::Color::Bytes(232, 70, 62);
const pt::Color kNeutronColor = pt::Color::Bytes(160, 165, 176);
const pt::Color kElectronColor = pt::Color::Bytes(110, 215, 255);

// Slot order for `count` evenly spaced places on a ring such that every
// prefix of the order is spread round the whole ring: each next electron goes
// into the middle of the longest run of free slots (ties: the run farthest
// from the slot taken last). Long runs are split before short ones are
// filled, so the free slots never clump, and the full ring is exactly even.
std::vector<int> SpreadOrder(int count) {
    std::vector<int> order{0};
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    taken[0] = true;
    auto isTaken = [&](int slot) { return taken[static_cast<std::size_t>(slot % count)]; };
    auto ringDistance = [count](int a, int b) {
        int d = std::abs(a - b);
        return std::min(d, count - d);
    };
    while (static_cast<int>(order.size()) < count) {
        int best = -1, bestRun = -1, bestFromLast = -1;
        for (int s = 0; s < count; ++s) {
            if (!isTaken(s) || isTaken(s + 1)) continue;
            // A run of free slots starts right after the taken slot s.
            int run = 0;
            while (!isTaken(s + 1 + run)) ++run;
            for (int mid : {(run - 1) / 2, run / 2}) {
                int slot = (s + 1 + mid) % count;
                int fromLast = ringDistance(slot, order.back());
                if (run > bestRun || (run == bestRun && fromLast > bestFromLast)) {
                    best = slot;
                    bestRun = run;
                    bestFromLast = fromLast;
                }
            }
        }
        taken[static_cast<std::size_t>(best)] = true;
        order.push_back(best);
    }
    return order;
}

pt::MeshRenderer* AddSphere(pt::Object* obj, float radius, pt::Color color, int segments = 16) {
    auto* mesh = obj->AddComponent<pt::MeshRenderer>();
    mesh->shape = pt::MeshRenderer::Shape::Sphere;
    mesh->radius = radius;
    mesh->color = color;
    mesh->segments = segments;
    return mesh;
}

// A torus mesh lies in its local x-y plane about the z axis, so electrons go
// in that plane too; RingPose lays that plane down flat.
pt::Vec3 RingPoint(float radius, float turns) {
    float a = turns * 2.0f * pt::kPi;
    return {radius * std::cos(a), radius * std::sin(a), 0};
}

void BuildNucleus(pt::Object* torus) {
    pt::Object* nucleus = torus->AddChild("Nucleus");
    // A packed cluster: one ball in the middle and twelve round it on the
    // corners of an icosahedron, protons and neutrons alternating.
    const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const std::array<pt::Vec3, 12> corners = {{{-1, g, 0},
                                               {1, g, 0},
                                               {-1, -g, 0},
                                               {1, -g, 0},
                                               {0, -1, g},
                                               {0, 1, g},
                                               {0, -1, -g},
                                               {0, 1, -g},
                                               {g, 0, -1},
                                               {g, 0, 1},
                                               {-g, 0, -1},
                                               {-g, 0, 1}}};
    AddSphere(nucleus->AddChild("Nucleon0"), 0.17f, kProtonColor, 20);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        pt::Object* ball = nucleus->AddChild("Nucleon" + std::to_string(i + 1));
        ball->transform.localPosition = corners[i].Normalized() * 0.23f;
        AddSphere(ball, 0.16f, i % 2 == 0 ? kNeutronColor : kProtonColor, 20);
    }
}

// Ring k's place in the holder: its plane laid flat (the torus axis turned
// from z to up), then leaned by the ring's own small angle about a level axis
// pointing to the ring's own side.
pt::Quat RingPose(std::size_t s) {
    const float side = kTiltSideStepDegrees * static_cast<float>(s) * pt::kDegToRad;
    const pt::Quat flat = pt::Quat::AngleAxis(-90, {1, 0, 0});
    return pt::Quat::AngleAxis(kTiltDegrees[s], {std::cos(side), 0, std::sin(side)}) * flat;
}

void BuildRings(pt::Object* torus) {
    for (int k = 1; k <= kRingCount; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        const float radius = kFirstRingRadius + kRingSpacing * static_cast<float>(k - 1);
        pt::Object* ring = torus->AddChild("n" + std::to_string(k));
        ring->transform.localRotation = RingPose(s);
        auto* tube = ring->AddComponent<pt::MeshRenderer>();
        tube->shape = pt::MeshRenderer::Shape::Torus;
        tube->radius = radius;
        tube->tubeRadius = kRingTube;
        tube->color = kRingColors[s];
        tube->segments = 48 + 16 * k;

        const int capacity = RingCapacity()[s];
        const std::vector<int> order = SpreadOrder(capacity);
        for (int i = 1; i <= capacity; ++i) {
            pt::Object* electron = ring->AddChild("Electron" + std::to_string(i));
            float turns =
                kStartTurn[s] + static_cast<float>(order[static_cast<std::size_t>(i - 1)]) /
                                    static_cast<float>(capacity);
            electron->transform.localPosition = RingPoint(radius, turns);
            AddSphere(electron, kElectronRadius, kElectronColor, 12);
        }
    }
}

// The three 3D counts, as a colour key left of the model: each number beside
// a ball of its particle's colour (the texts only ever hold numbers). The key
// is laid out in its own units; the framing places it at the left of the
// model's screen room and sizes it so that one unit is kCountsUnit canvas
// units there, whatever the zoom on the model.
constexpr float kCountsUnit = 80;
constexpr float kCountsRowPitch = 0.65f;
constexpr float kCountsTextSize = 0.42f;
constexpr float kCountsBallRadius = 0.14f;
constexpr float kCountsKeyX = -0.5f;
constexpr float kCountsTextX = 0.25f;
// Room for a three-digit count round its centre.
constexpr float kCountsTextHalfWidth = 0.42f;
// The key's width, from the left edge of its balls, and its gap to the model.
constexpr float kCountsLeft = kCountsKeyX - kCountsBallRadius;
constexpr float kCountsWidth = kCountsTextX + kCountsTextHalfWidth - kCountsLeft;
constexpr float kCountsGap = 0.3f;

void BuildCounts(pt::Object* torus, AtomChanger& changer) {
    pt::Object* counts = torus->AddChild("ParticleCounts");
    // AtomViewFraming places, turns and sizes it.
    struct Row {
        const char* key;
        const char* text;
        pt::Color color;
        pt::TextMesh** member;
    };
    const std::array<Row, 3> rows = {{
        {"ProtonKey", "NumberOFProtons", kProtonColor, &changer.NumberOFProtons},
        {"NeutronKey", "NumberOFNetrons", kNeutronColor, &changer.NumberOFNetrons},
        {"ElectronKey", "NumberOFElectrons", kElectronColor, &changer.NumberOFElectrons},
    }};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = kCountsRowPitch * (1 - static_cast<float>(r));
        pt::Object* key = counts->AddChild(rows[r].key);
        key->transform.localPosition = {kCountsKeyX, y, 0};
        AddSphere(key, kCountsBallRadius, rows[r].color, 20);
        pt::Object* label = counts->AddChild(rows[r].text);
        label->transform.localPosition = {kCountsTextX, y, 0};
        auto* mesh = label->AddComponent<pt::TextMesh>();
        mesh->characterSize = kCountsTextSize;
        mesh->color = rows[r].color;
        *rows[r].member = mesh;
    }
}

// Points round the model, relative to its centre in its default place
// (holder unturned), that the framing keeps in view when the outermost shown
// ring reaches `reach`: that reach all round, raised and lowered by the
// largest lean.
std::vector<pt::Vec3> ModelOutline(float reach) {
    std::vector<pt::Vec3> points;
    const float lean = reach * std::sin(kTiltDegrees[0] * pt::kDegToRad);
    constexpr int kSteps = 48;
    for (int j = 0; j < kSteps; ++j) {
        const float a = 2 * pt::kPi * static_cast<float>(j) / kSteps;
        for (float y : {-lean, lean})
            points.push_back({reach * std::cos(a), y, reach * std::sin(a)});
    }
    return points;
}

// Interface helpers: positions are from the top left of the parent, in
// canvas units, y down, the way the screen plan is written.
pt::Object* AddBox(pt::Object* parent, const std::string& name, pt::Vec2 topLeft, pt::Vec2 size) {
    pt::Object* o = parent->AddChild(name);
    o->AddComponent<pt::RectTransform>()->Place({0, 1}, {topLeft.x, -topLeft.y}, size, {0, 1});
    return o;
}

pt::Image* AddPlate(pt::Object* parent, const std::string& name, pt::Vec2 topLeft, pt::Vec2 size,
                    pt::Color color) {
    auto* image = AddBox(parent, name, topLeft, size)->AddComponent<pt::Image>();
    image->color = color;
    image->raycastTarget = false;  // decoration: pointers go on to the atom's gestures
    return image;
}

pt::Text* AddLabel(pt::Object* parent, const std::string& name, pt::Vec2 topLeft, pt::Vec2 size,
                   float fontSize, bool bold, pt::Color color = pt::Color::White(),
                   pt::TextAnchor alignment = pt::TextAnchor::MiddleCenter) {
    auto* text = AddBox(parent, name, topLeft, size)->AddComponent<pt::Text>();
    text->fontSize = fontSize;
    text->bold = bold;
    text->color = color;
    // Centred: the same place reads right in Arabic and in the Latin languages.
    text->alignment = alignment;
    return text;
}

void BuildInfoPanel(pt::Object* atomLayer, AtomChanger& changer) {
    // Right side of the screen plan: x 900..1270, below the top bar.
    constexpr pt::Vec2 kPanelSize{370, 400};
    pt::Object* panel = atomLayer->AddChild("InfoPanel");
    panel->AddComponent<pt::RectTransform>()->Place({1, 1}, {-10, -64}, kPanelSize, {1, 1});
    auto* back = panel->AddComponent<pt::Image>();
    back->color = {0.07f, 0.09f, 0.16f, 0.88f};
    back->raycastTarget = false;

    const pt::Color soft{0.75f, 0.82f, 0.95f, 1};
    const pt::Color rule{0.3f, 0.36f, 0.5f, 1};

    // Header: a cell like the table's (number above a large symbol), the name
    // beside it and the category under the name.
    AddPlate(panel, "SymbolCell", {16, 16}, {110, 110}, {0.16f, 0.22f, 0.38f, 1});
    pt::Object* cell = panel->Children().back().get();
    changer.AtomSymbolNumber =
        AddLabel(cell, "AtomSymbolNumber", {0, 6}, {110, 28}, 20, false, soft);
    changer.AtomSymbol = AddLabel(cell, "AtomSymbol", {0, 34}, {110, 68}, 52, true);
    changer.AtomName = AddLabel(panel, "AtomName", {136, 16}, {218, 62}, 30, true);
    changer.AtomType = AddLabel(panel, "AtomType", {136, 78}, {218, 48}, 19, false, soft);
    AddPlate(panel, "Rule1", {16, 140}, {338, 2}, rule);

    // Particle rows: colour key, localized name, count.
    struct Row {
        const char* prefix;
        pt::Color color;
        pt::Text** name;
        pt::Text** count;
    };
    const std::array<Row, 3> rows = {{
        {"Protons", kProtonColor, &changer.ProtonsName, &changer.NumberOnProtons},
        {"Neutrons", kNeutronColor, &changer.NeutronsName, &changer.NumberOnNeutrons},
        {"Electrons", kElectronColor, &changer.ElectronsName, &changer.NumberOnElectrons},
    }};
    const std::array<const char*, 3> nameObjects = {"ProtonsName", "NeutronsName", "ElectronsName"};
    const std::array<const char*, 3> countObjects = {"NumberOnProtons", "NumberOnNeutrons",
                                                     "NumberOnElectrons"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = 152 + 44 * static_cast<float>(r);
        pt::Object* row = AddBox(panel, std::string(rows[r].prefix) + "Row", {16, y}, {338, 40});
        AddPlate(row, "Key", {6, 12}, {16, 16}, rows[r].color);
        *rows[r].name = AddLabel(row, nameObjects[r], {30, 0}, {200, 40}, 22, false);
        *rows[r].count =
            AddLabel(row, countObjects[r], {234, 0}, {104, 40}, 26, true, rows[r].color);
    }
    AddPlate(panel, "Rule2", {16, 290}, {338, 2}, rule);

    // Electrons per shell: one box per ring, headed in the ring's colour.
    pt::Object* shells = AddBox(panel, "Shells", {19, 306}, {332, 76});
    changer.Shell_TextUIObject.clear();
    for (int k = 0; k < kRingCount; ++k) {
        const auto s = static_cast<std::size_t>(k);
        const float x = 48 * static_cast<float>(k);
        pt::Object* box = AddBox(shells, "Shell" + std::to_string(k + 1), {x, 0}, {44, 76});
        auto* plate = box->AddComponent<pt::Image>();
        plate->color = {0.12f, 0.15f, 0.26f, 1};
        plate->raycastTarget = false;
        AddPlate(box, "Band", {0, 0}, {44, 24}, kRingColors[s]);
        AddLabel(box, "Letter", {0, 0}, {44, 24}, 16, true, {0.07f, 0.09f, 0.16f, 1})->text =
            kShellLetters[s];
        changer.Shell_TextUIObject.push_back(AddLabel(box, "Count", {0, 26}, {44, 48}, 24, true));
    }
}

// Keeps the atom model framed in the part of the window that the controls
// leave free, whatever the window's shape. In a wide window that room lies
// between the button column and the info panel; in a tall one the model gets
// more room below the panel; whichever shows the full model larger is used.
// The count key takes the left of the room at a fixed size on screen; the
// camera keeps its downward view and its lens and only moves: back far enough
// that the model fills the rest of the room less a margin, and across so it
// sits in the middle there.
//
// The model's outline is that of the element's outermost shown ring, so a
// small atom is seen closer up, though never more than `maxZoom` times closer
// than a full one, so that the shells of different elements still compare.
// The work is redone only when the window, the interface scale or the
// outermost shown ring changes, so gestures on the model (which move the
// container, never the camera) and the reset keep their meaning.
class AtomViewFraming : public pt::Component {
    PT_COMPONENT(AtomViewFraming)
  public:
    pt::Object* canvas = nullptr;    // UICanvas: its last layout gives the window and scale
    std::vector<pt::Object*> rings;  // n1 to n7, innermost first
    pt::Object* counts = nullptr;    // the 3D count key
    pt::Vec3 aim;                    // the model's centre in its default place
    float elevation = kCameraElevationDegrees;  // degrees the sight of the model looks down
    float maxZoom = 1.6f;
    // Canvas units that the controls keep, from the window's edges.
    float columnRight = 100;  // left button column
    float barBottom = 72;     // top bar
    float playerTop = 176;    // player strip with the track name above it, from the bottom
    float panelLeft = 392;    // info panel, from the right
    float panelBottom = 476;  // info panel's lower edge, from the top
    float rightEdge = 12;     // beside the model when it sits below the panel
    float margin = 0.03f;     // share of the model's room left empty round it

    void Update() override {
        pt::Vec2 screen{1280, 720};
        float scale = 1;
        const auto* c = canvas ? canvas->GetComponent<pt::Canvas>() : nullptr;
        if (c && c->screenRect.w > 0 && c->screenRect.h > 0) {
            screen = {c->screenRect.w, c->screenRect.h};
            scale = c->scale;
        } else if (pt::Engine::HasCurrent() && pt::Engine::Current().GetBackend()) {
            screen = pt::Engine::Current().GetBackend()->ScreenSize();
        }
        int outermost = 0;
        for (std::size_t k = 0; k < rings.size(); ++k)
            if (rings[k] && rings[k]->ActiveSelf()) outermost = static_cast<int>(k) + 1;
        if (screen == framedScreen_ && scale == framedScale_ && outermost == framedRing_) return;
        framedScreen_ = screen;
        framedScale_ = scale;
        framedRing_ = outermost;
        Frame(screen, scale);
    }

    void Describe(nlohmann::json& out) const override {
        const pt::Transform& t = GetTransform();
        out["elevation"] = elevation;
        out["outermostRing"] = framedRing_;
        out["zoom"] = zoom_;
        out["position"] = {t.localPosition.x, t.localPosition.y, t.localPosition.z};
        out["rotation"] = {t.localRotation.x, t.localRotation.y, t.localRotation.z,
                           t.localRotation.w};
        out["screen"] = {framedScreen_.x, framedScreen_.y};
        out["room"] = {room_.x, room_.y, room_.w, room_.h};
    }

  private:
    struct Bounds {
        bool valid = false;
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        float Width() const { return maxX - minX; }
        float Height() const { return maxY - minY; }
    };

    struct View {
        pt::Vec3 eye;
        pt::Quat look;
        float distance = 0;  // from the eye to the aim along the view
        float focal = 1;     // pixels per unit at unit distance
        pt::Vec2 screen;
        pt::Vec2 ToScreen(pt::Vec3 world) const {
            const pt::Vec3 v = look.Inverse() * (world - eye);
            return {screen.x / 2 + v.x / v.z * focal, screen.y / 2 - v.y / v.z * focal};
        }
        // The world point at `distance` that shows at window pixel `p`.
        pt::Vec3 FromScreen(pt::Vec2 p) const {
            return eye + look * pt::Vec3{(p.x - screen.x / 2) * distance / focal,
                                         (screen.y / 2 - p.y) * distance / focal, distance};
        }
    };

    Bounds Project(const std::vector<pt::Vec3>& outline, const View& view) const {
        Bounds b;
        for (const pt::Vec3& p : outline) {
            const pt::Vec3 v = view.look.Inverse() * (aim + p - view.eye);
            if (v.z < 0.1f) return {};
            const pt::Vec2 s = view.ToScreen(aim + p);
            b = {true, std::min(b.minX, s.x), std::min(b.minY, s.y), std::max(b.maxX, s.x),
                 std::max(b.maxY, s.y)};
        }
        return b;
    }

    // Ring k (1 to 7) with its electrons: how far it reaches from the centre.
    float Reach(int k) const {
        const std::size_t i = static_cast<std::size_t>(std::clamp(k, 1, kRingCount) - 1);
        const auto* tube =
            i < rings.size() && rings[i] ? rings[i]->GetComponent<pt::MeshRenderer>() : nullptr;
        return (tube ? tube->radius : kFirstRingRadius + kRingSpacing * static_cast<float>(i)) +
               kElectronRadius;
    }

    // The view that fits `outline` into `room`, from no nearer than `nearest`.
    std::optional<View> FitInto(const std::vector<pt::Vec3>& outline, const pt::Rect& room,
                                float focal, pt::Vec2 screen, float nearest) const {
        const float w = room.w * (1 - 2 * margin), h = room.h * (1 - 2 * margin);
        if (w <= 0 || h <= 0 || outline.empty()) return std::nullopt;
        // Distance, sideways shift and pitch hardly affect each other, so a
        // few rounds of correcting each in turn settle all three. The pitch is
        // corrected so that the line of sight to the model, not the camera's
        // axis, has the set elevation: an off-centre model is seen along a
        // line a little off the axis.
        View view;
        view.focal = focal;
        view.screen = screen;
        view.distance = 12;
        float across = 0, lift = 0, pitch = elevation;
        auto place = [&] {
            view.look = pt::Quat::AngleAxis(pitch, {1, 0, 0});
            view.eye = aim + view.look * pt::Vec3{across, lift, -view.distance};
        };
        for (int round = 0; round < 10; ++round) {
            place();
            Bounds b = Project(outline, view);
            if (!b.valid) return std::nullopt;
            view.distance =
                std::max(view.distance * std::max(b.Width() / w, b.Height() / h), nearest);
            place();
            b = Project(outline, view);
            if (!b.valid) return std::nullopt;
            across += ((b.minX + b.maxX) / 2 - room.Center().x) * view.distance / focal;
            lift -= ((b.minY + b.maxY) / 2 - room.Center().y) * view.distance / focal;
            place();
            const pt::Vec3 sight = (aim - view.eye).Normalized();
            pitch += elevation - std::asin(std::clamp(-sight.y, -1.0f, 1.0f)) * pt::kRadToDeg;
        }
        place();
        if (!Project(outline, view).valid) return std::nullopt;
        return view;
    }

    void Frame(pt::Vec2 screen, float scale) {
        const auto* lens = GetObject().GetComponent<pt::Camera>();
        const float fov = std::clamp(lens ? lens->fieldOfView : 60.0f, 1.0f, 179.0f);
        const float focal = screen.y / 2 / std::tan(fov / 2 * pt::kDegToRad);

        // The count key's strip, then the model's room, in each layout.
        const float unit = kCountsUnit * scale;
        const float strip = (kCountsWidth + kCountsGap) * unit;
        const float left = columnRight * scale, bottom = screen.y - playerTop * scale;
        const std::array<pt::Rect, 2> rooms = {{
            {left, barBottom * scale, screen.x - panelLeft * scale - left,
             bottom - barBottom * scale},
            {left, panelBottom * scale, screen.x - rightEdge * scale - left,
             bottom - panelBottom * scale},
        }};
        const std::vector<pt::Vec3> full = ModelOutline(Reach(kRingCount));
        const std::vector<pt::Vec3> shown = ModelOutline(Reach(framedRing_));
        std::optional<View> best;
        float bestWidth = 0;
        for (const pt::Rect& room : rooms) {
            const pt::Rect model{room.x + strip, room.y, room.w - strip, room.h};
            const std::optional<View> whole = FitInto(full, model, focal, screen, 0);
            if (!whole) continue;
            const Bounds b = Project(full, *whole);
            if (b.Width() <= bestWidth) continue;
            const std::optional<View> fit =
                FitInto(shown, model, focal, screen, whole->distance / maxZoom);
            if (!fit) continue;
            bestWidth = b.Width();
            best = fit;
            room_ = room;
            zoom_ = whole->distance / fit->distance;
        }
        if (!best) return;
        GetTransform().localPosition = best->eye;
        GetTransform().localRotation = best->look;
        if (counts) PlaceCounts(*best, unit);
    }

    // The key at the left of the room, level with the model's centre, facing
    // the camera at the model's depth, one key unit `unit` pixels wide.
    void PlaceCounts(const View& view, float unit) {
        const pt::Vec2 centre = view.ToScreen(aim);
        const pt::Vec2 origin{room_.x + room_.w * margin - kCountsLeft * unit, centre.y};
        const float size = unit * view.distance / view.focal;
        // Relative to the holder in its default place, which is unturned at the aim.
        counts->transform.localPosition = view.FromScreen(origin) - aim;
        counts->transform.localRotation = view.look;
        counts->transform.localScale = {size, size, size};
        // Text is drawn at its character size, whatever the scale above it.
        for (const auto& child : counts->Children())
            if (auto* text = child->GetComponent<pt::TextMesh>())
                text->characterSize = kCountsTextSize * size;
    }

    pt::Vec2 framedScreen_{};
    float framedScale_ = 0;
    int framedRing_ = -1;
    pt::Rect room_{};
    float zoom_ = 1;
};

}  // namespace

void BuildAtomView(pt::Scene&, TableSceneParts& parts) {
    // AtomChanger must start before every other script of the scene: it fills
    // the element tables that the language setup reads at its own start.
    parts.atomChanger = parts.controllers->AddComponent<AtomChanger>();
    AtomChanger& changer = *parts.atomChanger;

    // Hidden while the table shows first; opening an element shows it.
    pt::Object* torus = parts.atomContainer->AddChild(changer.TorusName);
    torus->SetActive(false);
    BuildRings(torus);
    BuildNucleus(torus);
    BuildCounts(torus, changer);

    BuildInfoPanel(parts.atomLayer, changer);

    // A longer lens than the usual 60 degrees: the model sits off the
    // window's centre, and a wide lens would skew its ellipses there.
    parts.camera->Require<pt::Camera>().fieldOfView = kCameraFieldOfView;
    auto* framing = parts.camera->AddComponent<AtomViewFraming>();
    framing->canvas = parts.canvas;
    framing->aim = parts.atomContainer->transform.Position();
    for (int k = 1; k <= kRingCount; ++k)
        framing->rings.push_back(torus->Find("n" + std::to_string(k)));
    framing->counts = torus->Find("ParticleCounts");
    // Framed at once for the reference screen, so the view is right before the first frame.
    framing->Update();
}

}  // namespace ptable
