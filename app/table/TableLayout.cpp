#include "app/table/TableLayout.h"

namespace ptable {

namespace {
constexpr LayoutRow kEmpty = {kEmptyMark, kEmptyMark, kEmptyMark};
}  // namespace

// Each entry is {colour id, symbol, atomic number}; kEmpty is an empty position.
// clang-format off
const std::array<LayoutRow, kLayoutRowCount> kTableLayout = {{
    // grid row 0, period 1: data rows 0-17
    {"0",  "H",  "1"},   kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,  // columns 0-5
    kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,  // columns 6-11
    kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,              {"1",  "He", "2"},  // columns 12-17
    // grid row 1, period 2: data rows 18-35
    {"2",  "Li", "3"},   {"3",  "Be", "4"},   kEmpty,              kEmpty,              kEmpty,              kEmpty,  // columns 0-5
    kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,  // columns 6-11
    {"4",  "B",  "5"},   {"0",  "C",  "6"},   {"0",  "N",  "7"},   {"0",  "O",  "8"},   {"5",  "F",  "9"},   {"1",  "Ne", "10"},  // columns 12-17
    // grid row 2, period 3: data rows 36-53
    {"2",  "Na", "11"},  {"3",  "Mg", "12"},  kEmpty,              kEmpty,              kEmpty,              kEmpty,  // columns 0-5
    kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,              kEmpty,  // columns 6-11
    {"6",  "Al", "13"},  {"4",  "Si", "14"},  {"0",  "P",  "15"},  {"0",  "S",  "16"},  {"5",  "Cl", "17"},  {"1",  "Ar", "18"},  // columns 12-17
    // grid row 3, period 4: data rows 54-71
    {"2",  "K",  "19"},  {"3",  "Ca", "20"},  {"7",  "Sc", "21"},  {"7",  "Ti", "22"},  {"7",  "V",  "23"},  {"7",  "Cr", "24"},  // columns 0-5
    {"7",  "Mn", "25"},  {"7",  "Fe", "26"},  {"7",  "Co", "27"},  {"7",  "Ni", "28"},  {"7",  "Cu", "29"},  {"7",  "Zn", "30"},  // columns 6-11
    {"6",  "Ga", "31"},  {"4",  "Ge", "32"},  {"4",  "As", "33"},  {"0",  "Se", "34"},  {"5",  "Br", "35"},  {"1",  "Kr", "36"},  // columns 12-17
    // grid row 4, period 5: data rows 72-89
    {"2",  "Rb", "37"},  {"3",  "Sr", "38"},  {"7",  "Y",  "39"},  {"7",  "Zr", "40"},  {"7",  "Nb", "41"},  {"7",  "Mo", "42"},  // columns 0-5
    {"7",  "Tc", "43"},  {"7",  "Ru", "44"},  {"7",  "Rh", "45"},  {"7",  "Pd", "46"},  {"7",  "Ag", "47"},  {"7",  "Cd", "48"},  // columns 6-11
    {"6",  "In", "49"},  {"6",  "Sn", "50"},  {"4",  "Sb", "51"},  {"4",  "Te", "52"},  {"5",  "I",  "53"},  {"1",  "Xe", "54"},  // columns 12-17
    // grid row 5, period 6: data rows 90-107
    {"2",  "Cs", "55"},  {"3",  "Ba", "56"},  {"8",  "Null", "57-71"}, {"7",  "Hf", "72"},  {"7",  "Ta", "73"},  {"7",  "W",  "74"},  // columns 0-5
    {"7",  "Re", "75"},  {"7",  "Os", "76"},  {"7",  "Ir", "77"},  {"7",  "Pt", "78"},  {"7",  "Au", "79"},  {"7",  "Hg", "80"},  // columns 6-11
    {"6",  "Tl", "81"},  {"6",  "Pb", "82"},  {"6",  "Bi", "83"},  {"4",  "Po", "84"},  {"5",  "At", "85"},  {"1",  "Rn", "86"},  // columns 12-17
    // grid row 6, period 7: data rows 108-125
    {"2",  "Fr", "87"},  {"3",  "Ra", "88"},  {"9",  "Null", "89-103"}, {"7",  "Rf", "104"}, {"7",  "Db", "105"}, {"7",  "Sg", "106"},  // columns 0-5
    {"7",  "Bh", "107"}, {"7",  "Hs", "108"}, {"7",  "Mt", "109"}, {"7",  "Ds", "110"}, {"7",  "Rg", "111"}, {"7",  "Cn", "112"},  // columns 6-11
    {"6",  "Nh", "113"}, {"6",  "Fl", "114"}, {"6",  "Mc", "115"}, {"6",  "Lv", "116"}, {"6",  "Ts", "117"}, {"10", "Og", "118"},  // columns 12-17
    // grid row 7, lanthanides: data rows 126-143
    kEmpty,              kEmpty,              {"8",  "La", "57"},  {"8",  "Ce", "58"},  {"8",  "Pr", "59"},  {"8",  "Nd", "60"},  // columns 0-5
    {"8",  "Pm", "61"},  {"8",  "Sm", "62"},  {"8",  "Eu", "63"},  {"8",  "Gd", "64"},  {"8",  "Tb", "65"},  {"8",  "Dy", "66"},  // columns 6-11
    {"8",  "Ho", "67"},  {"8",  "Er", "68"},  {"8",  "Tm", "69"},  {"8",  "Yb", "70"},  {"8",  "Lu", "71"},  kEmpty,  // columns 12-17
    // grid row 8, actinides: data rows 144-161
    kEmpty,              kEmpty,              {"9",  "Ac", "89"},  {"9",  "Th", "90"},  {"9",  "Pa", "91"},  {"9",  "U",  "92"},  // columns 0-5
    {"9",  "Np", "93"},  {"9",  "Pu", "94"},  {"9",  "Am", "95"},  {"9",  "Cm", "96"},  {"9",  "Bk", "97"},  {"9",  "Cf", "98"},  // columns 6-11
    {"9",  "Es", "99"},  {"9",  "Fm", "100"}, {"9",  "Md", "101"}, {"9",  "No", "102"}, {"9",  "Lr", "103"}, kEmpty,  // columns 12-17
    // spare row 162
    kEmpty,
}};
// clang-format on

// Ids follow the element categories; oganesson keeps a colour of its own.
// clang-format off
const std::array<PaletteColor, kPaletteSize> kTablePalette = {{
    //  red  green blue  alpha      id  cells
    {   14,  214,  58,  255 },  //  0  H, C, N, O, P, S, Se
    {   13,  214,  210, 255 },  //  1  He, Ne, Ar, Kr, Xe, Rn
    {   214, 12,   83,  255 },  //  2  Li, Na, K, Rb, Cs, Fr
    {   214, 150,  12,  255 },  //  3  Be, Mg, Ca, Sr, Ba, Ra
    {   214, 207,  12,  255 },  //  4  B, Si, Ge, As, Sb, Te, Po
    {   255, 250,  5,   255 },  //  5  F, Cl, Br, I, At
    {   214, 214,  205, 255 },  //  6  Al, Ga, In, Sn, Tl, Pb, Bi, Nh, Fl, Mc, Lv, Ts
    {   238, 208,  239, 255 },  //  7  Sc-Zn, Y-Cd, Hf-Hg, Rf-Cn
    {   237, 89,   242, 255 },  //  8  La-Lu and the 57-71 placeholder
    {   163, 8,    160, 255 },  //  9  Ac-Lr and the 89-103 placeholder
    {   149, 214,  212, 255 },  // 10  Og
}};
// clang-format on

}  // namespace ptable
