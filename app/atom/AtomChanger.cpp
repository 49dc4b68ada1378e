#include "app/atom/AtomChanger.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "app/atom/ElementSpeech.h"
#include "app/atom/ElementTables.h"
#include "app/narration/AudioPlayer.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/WindowHost.h"

namespace {

constexpr const char* kSetUpAtomFailed = "Can't SetUpAtom :(......... ";
constexpr const char* kShellsLinePrefix = "CurrentElectronShells: ";
constexpr const char* kNameSeparator = "  ";

template <typename Table, typename Source>
void FillTable(Table& table, const Source& source) {
    table.assign(source.size(), {});
    for (std::size_t r = 0; r < source.size(); ++r)
        table[r].assign(source[r].begin(), source[r].end());
}

}  // namespace

// Start hook: the tables must be complete before the start element is built,
// and before StartPtableApp applies the language at its own start.
void AtomChanger::Start() {
    FillTable(PartsNames, ptable::kPartsNames);
    FillTable(ElectronShells, ptable::kElectronShells);
    Neutrons.assign(ptable::kNeutrons.begin(), ptable::kNeutrons.end());
    FillTable(ElementsNames, ptable::kElementsNames);
    FillTable(ArabicTextForSound, ptable::kArabicTextForSound);
    SetUpAtom();
}

// Narration first, so the voice starts with the same tap that rebuilds the
// model. No guard here: a narration failure reaches the caller and the model
// stays as it was.
void AtomChanger::CahnegAtom(std::int32_t Atom_ID) {
    CurrentAtomID = Atom_ID;
    RebiuldPlayList();
    SetUpAtom();
    // The atom view drawn on the canvas, as a screen reader hears it: the
    // element opened by a tap or a key, then its figures.
    if (startPtableApp)
        pt::HostAnnounce(ptable::AtomViewSummary(Atom_ID, startPtableApp->currentLangID));
}

void AtomChanger::SetUpAtom() {
    // One guard for the whole rebuild: whatever was set before a failure
    // keeps its new state, nothing is rolled back.
    try {
        std::vector<std::int32_t> current(ElectronShells.at(0).size());
        Copy1Dim(ElectronShells, current, CurrentAtomID);
        // The last row is the fullest element: the electron objects each ring carries.
        std::vector<std::int32_t> capacity(current.size());
        Copy1Dim(ElectronShells, capacity, static_cast<int>(ElectronShells.size()) - 1);

        TotalCurrentElectronsCount = GetSumIntArray(current);
        TotalCurrentNitronsCount = Neutrons.at(CurrentAtomID);

        const std::string electrons = std::to_string(TotalCurrentElectronsCount);
        pt::Use(*this, &AtomChanger::NumberOFElectrons).text = electrons;
        pt::Use(*this, &AtomChanger::NumberOFProtons).text = electrons;
        pt::Use(*this, &AtomChanger::NumberOFNetrons).text =
            std::to_string(TotalCurrentNitronsCount);

        const auto& names = ElementsNames.at(CurrentAtomID);
        pt::Log::Write(names.at(ptable::kSymbolColumn) + kNameSeparator + names.at(1) +
                       kNameSeparator + names.at(0));
        std::string shellsLine = kShellsLinePrefix;
        for (std::size_t s = 0; s < current.size(); ++s) {
            if (s > 0) shellsLine += ',';
            shellsLine += std::to_string(current[s]);
        }
        pt::Log::Write(shellsLine);

        // Looked up by path every time: the rings hidden by one rebuild must be
        // found again by the next, so nothing is cached.
        pt::Scene& scene = pt::Ref(GetObject().GetScene(), "scene");
        const std::string torusPath = AtomContainerName + "/" + TorusName;
        for (std::size_t s = 0; s < current.size(); ++s) {
            const std::string ringPath = torusPath + "/n" + std::to_string(s + 1);
            if (current[s] < 1) {
                scene.Get(ringPath).SetActive(false);
                continue;
            }
            scene.Get(ringPath).SetActive(true);
            for (std::int32_t i = 1; i <= capacity[s]; ++i)
                scene.Get(ringPath + "/Electron" + std::to_string(i)).SetActive(i <= current[s]);
        }

        SetUpInterFaceText();
    } catch (const std::exception&) {
        pt::Log::Write(kSetUpAtomFailed);
    }
}

void AtomChanger::SetUpInterFaceText() {
    const int L = pt::Use(*this, &AtomChanger::startPtableApp).currentLangID;
    const auto& names = ElementsNames.at(CurrentAtomID);
    const std::string atomicNumber = std::to_string(TotalCurrentElectronsCount);

    pt::Use(*this, &AtomChanger::AtomName).text = names.at(ptable::NameColumn(L));
    pt::Use(*this, &AtomChanger::AtomSymbol).text = names.at(ptable::kSymbolColumn);
    pt::Use(*this, &AtomChanger::AtomSymbolNumber).text = atomicNumber;
    pt::Use(*this, &AtomChanger::NeutronsName).text = PartsNames.at(1).at(L);
    pt::Use(*this, &AtomChanger::ProtonsName).text = PartsNames.at(0).at(L);
    pt::Use(*this, &AtomChanger::ElectronsName).text = PartsNames.at(2).at(L);
    pt::Use(*this, &AtomChanger::NumberOnNeutrons).text = std::to_string(TotalCurrentNitronsCount);
    pt::Use(*this, &AtomChanger::NumberOnProtons).text = atomicNumber;
    pt::Use(*this, &AtomChanger::NumberOnElectrons).text = atomicNumber;
    pt::Use(*this, &AtomChanger::AtomType).text = names.at(ptable::CategoryColumn(L));

    std::vector<std::int32_t> shells(ElectronShells.at(0).size());
    Copy1Dim(ElectronShells, shells, CurrentAtomID);
    // A scene with more shell texts than shells is a fault: at() ends the
    // rebuild in the guard after the seven real ones.
    for (std::size_t i = 0; i < Shell_TextUIObject.size(); ++i)
        pt::Ref(Shell_TextUIObject[i], "Shell_TextUIObject").text = std::to_string(shells.at(i));
}

void AtomChanger::Copy1Dim(const std::vector<std::vector<std::int32_t>>& Source,
                           std::vector<std::int32_t>& Dis, int Dim1_ID) {
    const auto& row = Source.at(static_cast<std::size_t>(Dim1_ID));
    for (std::size_t i = 0; i < row.size(); ++i) Dis.at(i) = row[i];
}

void AtomChanger::Copy1Dim(const std::vector<std::vector<std::string>>& Source,
                           std::vector<std::string>& Dis, int Dim1_ID) {
    const auto& row = Source.at(static_cast<std::size_t>(Dim1_ID));
    for (std::size_t i = 0; i < row.size(); ++i) Dis.at(i) = row[i];
}

std::int32_t AtomChanger::GetSumIntArray(const std::vector<std::int32_t>& Arr) {
    std::int32_t sum = 0;
    for (std::int32_t v : Arr) sum += v;
    return sum;
}

void AtomChanger::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["tablesFilled"] = !ElectronShells.empty();
}
