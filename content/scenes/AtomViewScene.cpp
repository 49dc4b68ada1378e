// The atom view: the Bohr model under AtomContainer and the element's info
// panel on the right of the screen, with AtomChanger wired to both.
//
// The model's geometry is AtomModel's (its orbit animation is added with the
// top bar, the last step). The model is centred on the container's origin,
// which gestures and the reset turn and place it about; AtomViewFraming moves
// the camera so the model fills the part of the screen that the controls
// leave free, whatever the window's shape.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/atom/AtomChanger.h"
#include "app/atom/AtomModel.h"
#include "app/atom/AtomViewFraming.h"
#include "app/shell/ScreenPlan.h"
#include "content/scenes/TableScene.h"
#include "platform/core/Engine.h"
#include "platform/render/Scene3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ptable {

namespace {

// The usual shell letters: the same in every language.
constexpr std::array<const char*, kRingCount> kShellLetters = {"K", "L", "M", "N", "O", "P", "Q"};

pt::MeshRenderer* AddSphere(pt::Object* obj, float radius, pt::Color color, int segments = 16) {
    auto* mesh = obj->AddComponent<pt::MeshRenderer>();
    mesh->shape = pt::MeshRenderer::Shape::Sphere;
    mesh->radius = radius;
    mesh->color = color;
    mesh->segments = segments;
    return mesh;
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
    AddSphere(nucleus->AddChild("Nucleon0"), 0.17f, palette::kProton, 20);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        pt::Object* ball = nucleus->AddChild("Nucleon" + std::to_string(i + 1));
        ball->transform.localPosition = corners[i].Normalized() * 0.23f;
        AddSphere(ball, 0.16f, i % 2 == 0 ? palette::kNeutron : palette::kProton, 20);
    }
}

void BuildRings(pt::Object* torus) {
    for (int k = 1; k <= kRingCount; ++k) {
        const auto s = static_cast<std::size_t>(k - 1);
        const float radius = RingRadius(k);
        pt::Object* ring = torus->AddChild("n" + std::to_string(k));
        ring->transform.localRotation = RingPose(s);
        auto* tube = ring->AddComponent<pt::MeshRenderer>();
        tube->shape = pt::MeshRenderer::Shape::Torus;
        tube->radius = radius;
        tube->tubeRadius = kRingTube;
        tube->color = palette::kRings[s];
        tube->segments = 48 + 16 * k;

        const int capacity = RingCapacity()[s];
        const std::vector<int> order = SpreadOrder(capacity);
        for (int i = 1; i <= capacity; ++i) {
            pt::Object* electron = ring->AddChild("Electron" + std::to_string(i));
            float turns =
                kStartTurn[s] + static_cast<float>(order[static_cast<std::size_t>(i - 1)]) /
                                    static_cast<float>(capacity);
            electron->transform.localPosition = RingPoint(radius, turns);
            AddSphere(electron, kElectronRadius, palette::kElectron, 12);
        }
    }
}

// The three 3D counts, as a colour key left of the model: each number beside
// a ball of its particle's colour (the texts only ever hold numbers).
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
        {"ProtonKey", "NumberOFProtons", palette::kProton, &changer.NumberOFProtons},
        {"NeutronKey", "NumberOFNetrons", palette::kNeutron, &changer.NumberOFNetrons},
        {"ElectronKey", "NumberOFElectrons", palette::kElectron, &changer.NumberOFElectrons},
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

// Interface helpers: positions are from the top left of the parent, in
// canvas units, y down.
pt::Image* AddPlate(pt::Object* parent, const std::string& name, pt::Vec2 topLeft, pt::Vec2 size,
                    pt::Color color) {
    auto* image = PlacedFromTopLeft(parent, name, topLeft, size)->AddComponent<pt::Image>();
    image->color = color;
    image->raycastTarget = false;  // decoration: pointers go on to the atom's gestures
    return image;
}

pt::Text* AddLabel(pt::Object* parent, const std::string& name, pt::Vec2 topLeft, pt::Vec2 size,
                   float fontSize, bool bold, pt::Color color = pt::Color::White(),
                   pt::TextAnchor alignment = pt::TextAnchor::MiddleCenter) {
    auto* text = PlacedFromTopLeft(parent, name, topLeft, size)->AddComponent<pt::Text>();
    text->fontSize = fontSize;
    text->bold = bold;
    text->color = color;
    // Centred: the same place reads right in Arabic and in the Latin languages.
    text->alignment = alignment;
    return text;
}

void BuildInfoPanel(pt::Object* atomLayer, AtomChanger& changer) {
    pt::Object* panel = atomLayer->AddChild("InfoPanel");
    panel->AddComponent<pt::RectTransform>();
    PlaceOnPlan(*panel, &ScreenPlan::infoPanel);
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
        {"Protons", palette::kProton, &changer.ProtonsName, &changer.NumberOnProtons},
        {"Neutrons", palette::kNeutron, &changer.NeutronsName, &changer.NumberOnNeutrons},
        {"Electrons", palette::kElectron, &changer.ElectronsName, &changer.NumberOnElectrons},
    }};
    const std::array<const char*, 3> nameObjects = {"ProtonsName", "NeutronsName", "ElectronsName"};
    const std::array<const char*, 3> countObjects = {"NumberOnProtons", "NumberOnNeutrons",
                                                     "NumberOnElectrons"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = 152 + 44 * static_cast<float>(r);
        pt::Object* row =
            PlacedFromTopLeft(panel, std::string(rows[r].prefix) + "Row", {16, y}, {338, 40});
        AddPlate(row, "Key", {6, 12}, {16, 16}, rows[r].color);
        *rows[r].name = AddLabel(row, nameObjects[r], {30, 0}, {200, 40}, 22, false);
        *rows[r].count =
            AddLabel(row, countObjects[r], {234, 0}, {104, 40}, 26, true, rows[r].color);
    }
    AddPlate(panel, "Rule2", {16, 290}, {338, 2}, rule);

    // Electrons per shell: one box per ring, headed in the ring's colour.
    pt::Object* shells = PlacedFromTopLeft(panel, "Shells", {19, 306}, {332, 76});
    changer.Shell_TextUIObject.clear();
    for (int k = 0; k < kRingCount; ++k) {
        const auto s = static_cast<std::size_t>(k);
        const float x = 48 * static_cast<float>(k);
        pt::Object* box =
            PlacedFromTopLeft(shells, "Shell" + std::to_string(k + 1), {x, 0}, {44, 76});
        auto* plate = box->AddComponent<pt::Image>();
        plate->color = {0.12f, 0.15f, 0.26f, 1};
        plate->raycastTarget = false;
        AddPlate(box, "Band", {0, 0}, {44, 24}, palette::kRings[s]);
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
    BuildRings(torus);
    BuildNucleus(torus);
    BuildCounts(torus, changer);

    BuildInfoPanel(parts.atomLayer, changer);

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
