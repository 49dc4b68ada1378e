// The atom view: the Bohr model under AtomContainer and the element's info
// panel on the right of the screen, with AtomChanger wired to both.
//
// Model layout. The camera sits at (0, 0, -10) looking at +z with a vertical
// field of view of 60 degrees, so one world unit at z = 0 is about 62 pixels
// of the 1280 x 720 screen. The model stays centred on the container's own
// origin, lifted slightly (gestures and the reset turn and place the container
// about that origin); its outer ring, 3.61 units in radius, keeps clear of the
// top bar, the player at the bottom and the info panel, which starts 4.2
// units right of the centre.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/atom/ElementTables.h"
#include "content/scenes/TableScene.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/RectTransform.h"

namespace ptable {

namespace {

constexpr int kRingCount = 7;
// Electron objects per ring: the shells of the fullest element.
const std::array<std::int32_t, kShellCount>& RingCapacity() {
    return kElectronShells.back();
}

constexpr float kFirstRingRadius = 0.85f;
constexpr float kRingSpacing = 0.46f;
constexpr float kRingTube = 0.02f;
constexpr float kElectronRadius = 0.1f;
constexpr float kModelLift = 0.45f;

// Every ring leans back by the same small angle, each about an axis turned a
// little further round than the one inside it: the model reads as 3D, every
// ring still faces the viewer, and neighbours differ by only a few degrees,
// so no two rings cross on screen.
constexpr float kTiltDegrees = 12;
constexpr float kFirstTiltAxisDegrees = 20;
constexpr float kTiltAxisStepDegrees = 25;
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
// in that plane too and an untilted ring faces the camera.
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

void BuildRings(pt::Object* torus) {
    for (int k = 1; k <= kRingCount; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        const float radius = kFirstRingRadius + kRingSpacing * static_cast<float>(k - 1);
        pt::Object* ring = torus->AddChild("n" + std::to_string(k));
        const float axis =
            (kFirstTiltAxisDegrees + kTiltAxisStepDegrees * static_cast<float>(s)) * pt::kDegToRad;
        ring->transform.localRotation =
            pt::Quat::AngleAxis(kTiltDegrees, {std::cos(axis), std::sin(axis), 0});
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
// a ball of its particle's colour (the texts only ever hold numbers).
void BuildCounts(pt::Object* torus, AtomChanger& changer) {
    pt::Object* counts = torus->AddChild("ParticleCounts");
    counts->transform.localPosition = {-4.55f, 0.2f, 0};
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
        const float y = 0.65f - 0.65f * static_cast<float>(r);
        pt::Object* key = counts->AddChild(rows[r].key);
        key->transform.localPosition = {-0.5f, y, 0};
        AddSphere(key, 0.14f, rows[r].color, 20);
        pt::Object* label = counts->AddChild(rows[r].text);
        label->transform.localPosition = {0.25f, y, 0};
        auto* mesh = label->AddComponent<pt::TextMesh>();
        mesh->characterSize = 0.42f;
        mesh->color = rows[r].color;
        *rows[r].member = mesh;
    }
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

}  // namespace

void BuildAtomView(pt::Scene&, TableSceneParts& parts) {
    // AtomChanger must start before every other script of the scene: it fills
    // the element tables that the language setup reads at its own start.
    parts.atomChanger = parts.controllers->AddComponent<AtomChanger>();
    AtomChanger& changer = *parts.atomChanger;

    // Hidden while the table shows first; opening an element shows it.
    pt::Object* torus = parts.atomContainer->AddChild(changer.TorusName);
    torus->SetActive(false);
    // A little above the screen's middle: the player's track name sits above its buttons.
    torus->transform.localPosition = {0, kModelLift, 0};
    BuildRings(torus);
    BuildNucleus(torus);
    BuildCounts(torus, changer);

    BuildInfoPanel(parts.atomLayer, changer);
}

}  // namespace ptable
