// The five constant element tables that AtomChanger copies into its members
// at start. Plain data with no engine dependency, so tests, tools and the
// narration builder can read them without a scene.
//
// Per-element tables have one row per element, indexed by the atom index
// (atomic number - 1): row 0 is hydrogen, row 117 oganesson. Localized columns
// follow the language index: 0 Arabic, 1 English, 2 French. Arabic text is
// stored in logical order, unshaped. All text is UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ptable {

inline constexpr std::size_t kElementCount = 118;  // rows of every per-element table
inline constexpr std::size_t kShellCount = 7;      // columns of kElectronShells
inline constexpr std::size_t kNameColumns = 7;     // columns of kElementsNames
inline constexpr std::size_t kSoundColumns = 12;   // columns of kArabicTextForSound
inline constexpr std::size_t kLanguageCount = 3;   // columns of kPartsNames
inline constexpr std::size_t kParticleCount = 3;   // rows of kPartsNames

// Localized particle names. Row 0 protons, 1 neutrons, 2 electrons;
// column = language index.
extern const std::array<std::array<std::string_view, kLanguageCount>, kParticleCount> kPartsNames;

// Electrons in shells 1 to 7, innermost first; an empty shell is 0 and no
// occupied shell follows an empty one. The last row (2, 8, 18, 32, 32, 18, 8)
// is the ring capacity of the atom model.
extern const std::array<std::array<std::int32_t, kShellCount>, kElementCount> kElectronShells;

// Neutron count per element.
extern const std::array<std::int32_t, kElementCount> kNeutrons;

// Column 0 Arabic name, 1 English name, 2 French name, 3 chemical symbol,
// 4 Arabic category, 5 English category, 6 French category: the name of
// language L is column L, its category column L + 4.
extern const std::array<std::array<std::string_view, kNameColumns>, kElementCount> kElementsNames;
inline constexpr int kSymbolColumn = 3;
inline constexpr int NameColumn(int language) {
    return language;
}
inline constexpr int CategoryColumn(int language) {
    return kSymbolColumn + 1 + language;
}

// What the narration speaks, as decimal text without sign, separators or
// leading zeros. Column 0 category clip name ("Typ001" to "Typ010"),
// 1 atomic weight (digits, optionally "." and one digit), 2 neutrons,
// 3 protons, 4 electrons, 5 to 11 electrons in shells 1 to 7 ("0" if empty).
extern const std::array<std::array<std::string_view, kSoundColumns>, kElementCount>
    kArabicTextForSound;

}  // namespace ptable
