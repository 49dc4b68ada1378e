// AtomChanger: owns the element shown in the atom view. It holds the element
// tables, rebuilds the Bohr model (rings and electrons shown by the shell
// counts) and the atom texts, and builds the element's narration.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class AudioPlayer;
class StartPtableApp;

class AtomChanger : public pt::Component {
    PT_COMPONENT(AtomChanger)
  public:
    // Start hook: fills the element tables, then builds the start element.
    void Start() override;

    // Makes `Atom_ID` (0..117) the current element: narration first, then the model.
    void CahnegAtom(std::int32_t Atom_ID);
    // Rebuilds rings, electrons, 3D counts and interface texts, under one guard.
    void SetUpAtom();
    // Stops the old narration and starts the current element's in the current language.
    void RebiuldPlayList();

    void Describe(nlohmann::json& out) const override;

    // Element tables, filled by the start hook.
    std::vector<std::vector<std::int32_t>> ElectronShells;
    std::vector<std::int32_t> Neutrons;
    std::vector<std::vector<std::string>> ElementsNames;
    std::vector<std::vector<std::string>> PartsNames;
    std::vector<std::vector<std::string>> ArabicTextForSound;

    std::int32_t CurrentAtomID = 1;
    std::string AtomContainerName = "AtomContainer";
    std::string TorusName = "Torus";
    pt::TextMesh* NumberOFElectrons = nullptr;
    pt::TextMesh* NumberOFProtons = nullptr;
    pt::TextMesh* NumberOFNetrons = nullptr;
    pt::Text* AtomName = nullptr;
    pt::Text* AtomSymbol = nullptr;
    pt::Text* AtomSymbolNumber = nullptr;
    pt::Text* AtomType = nullptr;
    pt::Text* ProtonsName = nullptr;
    pt::Text* NeutronsName = nullptr;
    pt::Text* ElectronsName = nullptr;
    pt::Text* NumberOnProtons = nullptr;
    pt::Text* NumberOnNeutrons = nullptr;
    pt::Text* NumberOnElectrons = nullptr;
    std::vector<pt::Text*> Shell_TextUIObject;
    bool Robot_Sound = true;
    AudioPlayer* MAudioPlayer = nullptr;
    StartPtableApp* startPtableApp = nullptr;

  private:
    void SetUpInterFaceText();
    void Copy1Dim(const std::vector<std::vector<std::int32_t>>& Source,
                  std::vector<std::int32_t>& Dis, int Dim1_ID);
    void Copy1Dim(const std::vector<std::vector<std::string>>& Source,
                  std::vector<std::string>& Dis, int Dim1_ID);
    std::int32_t GetSumIntArray(const std::vector<std::int32_t>& Arr);

    // Narration builder (app/narration/).
    void tryAbortOldSound();
    std::vector<std::string> GenerateArabicSoundList();
    std::vector<std::string> generateNumber(const std::string& str, const std::string& PrefixPath);

    std::int32_t TotalCurrentElectronsCount = 0;
    std::int32_t TotalCurrentNitronsCount = 0;
    std::string soundFolderName = "sounds";

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(AtomChanger, CurrentAtomID),
                          PT_FIELD(AtomChanger, TotalCurrentElectronsCount),
                          PT_FIELD(AtomChanger, TotalCurrentNitronsCount),
                          PT_FIELD(AtomChanger, Robot_Sound),
                          PT_FIELD(AtomChanger, AtomContainerName),
                          PT_FIELD(AtomChanger, TorusName),
                          PT_FIELD(AtomChanger, soundFolderName),
                          PT_FIELD(AtomChanger, NumberOFElectrons),
                          PT_FIELD(AtomChanger, NumberOFProtons),
                          PT_FIELD(AtomChanger, NumberOFNetrons),
                          PT_FIELD(AtomChanger, AtomName),
                          PT_FIELD(AtomChanger, AtomSymbol),
                          PT_FIELD(AtomChanger, AtomSymbolNumber),
                          PT_FIELD(AtomChanger, AtomType),
                          PT_FIELD(AtomChanger, ProtonsName),
                          PT_FIELD(AtomChanger, NeutronsName),
                          PT_FIELD(AtomChanger, ElectronsName),
                          PT_FIELD(AtomChanger, NumberOnProtons),
                          PT_FIELD(AtomChanger, NumberOnNeutrons),
                          PT_FIELD(AtomChanger, NumberOnElectrons),
                          PT_FIELD(AtomChanger, Shell_TextUIObject),
                          PT_FIELD(AtomChanger, startPtableApp),
                          PT_FIELD(AtomChanger, MAudioPlayer)};
    }
};
