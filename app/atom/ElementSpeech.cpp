/*
 * Builds the text a screen reader speaks for one element by joining words and figures from the
 * element tables with headings from InterfaceText. The short summary is the base: the atom view
 * text starts from it and adds particles, shells and facts in a fixed order. Both functions take a
 * zero-based element index and pass the language through the same clamp before using it as a table
 * column. An index outside the table gives an empty string, which the longer function also takes
 * as its signal to stop. Nothing is kept between calls.
 */
#include "app/atom/ElementSpeech.h"

#include <cstddef>
#include <string>

#include "app/atom/ElementFacts.h"
#include "app/atom/ElementTables.h"
#include "app/shell/Languages.h"

namespace ptable {

namespace {

// A language index the tables have no column for reads in the fallback language.
int TableLanguage(int language) {
    // The upper bound is exclusive, so -1 and kLanguageCount itself both take the fallback. The
    // value of FallbackLanguage() is returned without a range test, so it must itself be a valid
    // column of the tables.
    return language >= 0 && static_cast<std::size_t>(language) < kLanguageCount
               ? language
               : FallbackLanguage();
}

// The tables hold string_view, and before C++26 operator+ does not join a std::string and a
// string_view. Copying each piece into a std::string lets the concatenations below compile.
std::string Piece(std::string_view text) {
    return std::string(text);
}

}  // namespace

// Each part is picked from a single row of kElementsNames, with NameColumn and CategoryColumn
// turning the language into a column; the symbol column is the same for all languages. Index 25 in
// English gives "Iron, Fe, 26, Transition metal".
std::string ElementSummary(int atomIndex, int language) {
    // This test has to come before the row lookup, because operator[] on std::array does no bounds
    // check. A valid index always yields at least the separators and the number, so an empty
    // result can only mean a bad index.
    if (atomIndex < 0 || static_cast<std::size_t>(atomIndex) >= kElementCount) return {};
    const int l = TableLanguage(language);
    const auto& names = kElementsNames[static_cast<std::size_t>(atomIndex)];
    // The leading Piece makes the whole chain a std::string expression, so the literals append to
    // it. The spoken number is atomIndex + 1, since row 0 is atomic number 1.
    return Piece(names[NameColumn(l)]) + ", " + Piece(names[kSymbolColumn]) + ", " +
           std::to_string(atomIndex + 1) + ", " + Piece(names[CategoryColumn(l)]);
}

// Extends the summary one section at a time; a new section opens with a full stop and items within
// a section are parted by commas, which marks the grouping in the spoken text. For index 25 in
// English the first two sections are "Iron, Fe, 26, Transition metal. Protons 26, Neutrons 30,
// Electrons 26", followed by the shell heading and "2 8 14 2".
std::string AtomViewSummary(int atomIndex, int language) {
    std::string text = ElementSummary(atomIndex, language);
    // An empty summary means the index was out of range. Returning here is what keeps the
    // kNeutrons, kElectronShells and FactsOf lookups below within the tables, so they must stay
    // after it.
    if (text.empty()) return text;
    // The clamp is repeated because ElementSummary applies it only to its own copy of the
    // language, while kPartsNames below is indexed with this value directly.
    const auto l = static_cast<std::size_t>(TableLanguage(language));
    const auto row = static_cast<std::size_t>(atomIndex);
    const int protons = atomIndex + 1;
    // The order must match the rows of kPartsNames: protons, neutrons, electrons. The atom is
    // taken as neutral, so the electron count is the proton count again; only the neutrons need a
    // table.
    const int counts[kParticleCount] = {protons, kNeutrons[row], protons};
    // The first particle closes the summary with a full stop and the others follow a comma.
    for (std::size_t p = 0; p < kParticleCount; ++p)
        text += (p == 0 ? ". " : ", ") + Piece(kPartsNames[p][l]) + " " + std::to_string(counts[p]);
    // InterfaceText gets the clamped language, not the caller's, so headings and table words come
    // from the same language index.
    const int lang = static_cast<int>(l);
    text += ". " + InterfaceText(lang, "speech.shells");
    for (std::int32_t electrons : kElectronShells[row]) {
        // Zeros in a shell row stand only after the last occupied shell, so the first one ends the
        // list. Palladium, {2, 8, 18, 18, 0, 0, 0}, is read as "2 8 18 18"; a row with all seven
        // shells occupied simply runs to its end.
        if (electrons == 0) break;
        text += " " + std::to_string(electrons);
    }
    // The index was already checked through the empty summary above, so this call only ever sees a
    // valid row.
    const ElementFacts facts = FactsOf(atomIndex);
    text += ". " + InterfaceText(lang, "atom.facts.weight") + " " + Piece(facts.weight) + " " +
            InterfaceText(lang, "atom.facts.unit");
    // The group is optional and is dereferenced only when present. When it is absent the heading
    // is left out with the number, so the weight is followed directly by the period.
    if (facts.group)
        text += ", " + InterfaceText(lang, "atom.facts.group") + " " + std::to_string(*facts.group);
    // Period and block are added for every element, each opening with a comma, so the sentence
    // reads on correctly whether or not a group came before them.
    text += ", " + InterfaceText(lang, "atom.facts.period") + " " + std::to_string(facts.period) +
            ", " + InterfaceText(lang, "atom.facts.block") + " " + facts.block;
    return text;
}

}  // namespace ptable
