// Finding elements by what a student types: a name in Arabic, English or
// French, a chemical symbol or an atomic number. Latin letters match without
// regard to case or accents ("helium" finds "Hélium"); Arabic matches without
// regard to vowel marks, tatweel and the forms of alef and hamza; Arabic-Indic
// digits count as digits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ptable {

// The text as the search compares it: lower case, accents, vowel marks and
// tatweel gone, alef and hamza forms made one, digits ASCII, runs of blanks one
// blank, no outer blanks. Invalid UTF-8 bytes are dropped.
std::string FoldForSearch(std::string_view text);

// Atomic numbers of the elements that match, best first: the atomic number
// itself, then the symbol, then a name one of whose words is the query, then
// a name one of whose words (or the whole name) starts with it; within each,
// by atomic number. Empty for a query of nothing but blanks.
std::vector<int> SearchElements(std::string_view query);

}  // namespace ptable
