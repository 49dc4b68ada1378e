// The element data, one row per element, row = atomic number - 1.
// Every value is written out as it appears; nothing here is derived from a
// rule (shell filling, weights, names), so each row can be checked on its own.
#include "app/atom/ElementTables.h"

namespace ptable {

// clang-format off

// Row: protons, neutrons, electrons. Column: Arabic, English, French.
constexpr std::array<std::array<std::string_view, kLanguageCount>, kParticleCount> kPartsNames = {{
    {"البروتونات",  "Protons",   "Protons"},    // protons
    {"النيوترونات", "Neutrons",  "Neutrons"},   // neutrons
    {"الإلكترونات", "Electrons", "Electrons"},  // electrons
}};

// Electrons in shells 1 to 7, innermost first. The last row is also the ring
// capacity of the atom model.
constexpr std::array<std::array<std::int32_t, kShellCount>, kElementCount> kElectronShells = {{
    {1, 0, 0,  0,  0,  0,  0},  //   1 H
    {2, 0, 0,  0,  0,  0,  0},  //   2 He
    {2, 1, 0,  0,  0,  0,  0},  //   3 Li
    {2, 2, 0,  0,  0,  0,  0},  //   4 Be
    {2, 3, 0,  0,  0,  0,  0},  //   5 B
    {2, 4, 0,  0,  0,  0,  0},  //   6 C
    {2, 5, 0,  0,  0,  0,  0},  //   7 N
    {2, 6, 0,  0,  0,  0,  0},  //   8 O
    {2, 7, 0,  0,  0,  0,  0},  //   9 F
    {2, 8, 0,  0,  0,  0,  0},  //  10 Ne
    {2, 8, 1,  0,  0,  0,  0},  //  11 Na
    {2, 8, 2,  0,  0,  0,  0},  //  12 Mg
    {2, 8, 3,  0,  0,  0,  0},  //  13 Al
    {2, 8, 4,  0,  0,  0,  0},  //  14 Si
    {2, 8, 5,  0,  0,  0,  0},  //  15 P
    {2, 8, 6,  0,  0,  0,  0},  //  16 S
    {2, 8, 7,  0,  0,  0,  0},  //  17 Cl
    {2, 8, 8,  0,  0,  0,  0},  //  18 Ar
    {2, 8, 8,  1,  0,  0,  0},  //  19 K
    {2, 8, 8,  2,  0,  0,  0},  //  20 Ca
    {2, 8, 9,  2,  0,  0,  0},  //  21 Sc
    {2, 8, 10, 2,  0,  0,  0},  //  22 Ti
    {2, 8, 11, 2,  0,  0,  0},  //  23 V
    {2, 8, 13, 1,  0,  0,  0},  //  24 Cr
    {2, 8, 13, 2,  0,  0,  0},  //  25 Mn
    {2, 8, 14, 2,  0,  0,  0},  //  26 Fe
    {2, 8, 15, 2,  0,  0,  0},  //  27 Co
    {2, 8, 16, 2,  0,  0,  0},  //  28 Ni
    {2, 8, 18, 1,  0,  0,  0},  //  29 Cu
    {2, 8, 18, 2,  0,  0,  0},  //  30 Zn
    {2, 8, 18, 3,  0,  0,  0},  //  31 Ga
    {2, 8, 18, 4,  0,  0,  0},  //  32 Ge
    {2, 8, 18, 5,  0,  0,  0},  //  33 As
    {2, 8, 18, 6,  0,  0,  0},  //  34 Se
    {2, 8, 18, 7,  0,  0,  0},  //  35 Br
    {2, 8, 18, 8,  0,  0,  0},  //  36 Kr
    {2, 8, 18, 8,  1,  0,  0},  //  37 Rb
    {2, 8, 18, 8,  2,  0,  0},  //  38 Sr
    {2, 8, 18, 9,  2,  0,  0},  //  39 Y
    {2, 8, 18, 10, 2,  0,  0},  //  40 Zr
    {2, 8, 18, 12, 1,  0,  0},  //  41 Nb
    {2, 8, 18, 13, 1,  0,  0},  //  42 Mo
    {2, 8, 18, 14, 1,  0,  0},  //  43 Tc
    {2, 8, 18, 15, 1,  0,  0},  //  44 Ru
    {2, 8, 18, 16, 1,  0,  0},  //  45 Rh
    {2, 8, 18, 18, 0,  0,  0},  //  46 Pd
    {2, 8, 18, 18, 1,  0,  0},  //  47 Ag
    {2, 8, 18, 18, 2,  0,  0},  //  48 Cd
    {2, 8, 18, 18, 3,  0,  0},  //  49 In
    {2, 8, 18, 18, 4,  0,  0},  //  50 Sn
    {2, 8, 18, 18, 5,  0,  0},  //  51 Sb
    {2, 8, 18, 18, 6,  0,  0},  //  52 Te
    {2, 8, 18, 18, 7,  0,  0},  //  53 I
    {2, 8, 18, 18, 8,  0,  0},  //  54 Xe
    {2, 8, 18, 18, 8,  1,  0},  //  55 Cs
    {2, 8, 18, 18, 8,  2,  0},  //  56 Ba
    {2, 8, 18, 18, 9,  2,  0},  //  57 La
    {2, 8, 18, 20, 8,  2,  0},  //  58 Ce
    {2, 8, 18, 21, 8,  2,  0},  //  59 Pr
    {2, 8, 18, 22, 8,  2,  0},  //  60 Nd
    {2, 8, 18, 23, 8,  2,  0},  //  61 Pm
    {2, 8, 18, 24, 8,  2,  0},  //  62 Sm
    {2, 8, 18, 25, 8,  2,  0},  //  63 Eu
    {2, 8, 18, 25, 9,  2,  0},  //  64 Gd
    {2, 8, 18, 27, 8,  2,  0},  //  65 Tb
    {2, 8, 18, 28, 8,  2,  0},  //  66 Dy
    {2, 8, 18, 29, 8,  2,  0},  //  67 Ho
    {2, 8, 18, 30, 8,  2,  0},  //  68 Er
    {2, 8, 18, 31, 8,  2,  0},  //  69 Tm
    {2, 8, 18, 32, 8,  2,  0},  //  70 Yb
    {2, 8, 18, 32, 9,  2,  0},  //  71 Lu
    {2, 8, 18, 32, 10, 2,  0},  //  72 Hf
    {2, 8, 18, 32, 11, 2,  0},  //  73 Ta
    {2, 8, 18, 32, 12, 2,  0},  //  74 W
    {2, 8, 18, 32, 13, 2,  0},  //  75 Re
    {2, 8, 18, 32, 14, 2,  0},  //  76 Os
    {2, 8, 18, 32, 15, 2,  0},  //  77 Ir
    {2, 8, 18, 32, 17, 1,  0},  //  78 Pt
    {2, 8, 18, 32, 18, 1,  0},  //  79 Au
    {2, 8, 18, 32, 18, 2,  0},  //  80 Hg
    {2, 8, 18, 32, 18, 3,  0},  //  81 Tl
    {2, 8, 18, 32, 18, 4,  0},  //  82 Pb
    {2, 8, 18, 32, 18, 5,  0},  //  83 Bi
    {2, 8, 18, 32, 18, 6,  0},  //  84 Po
    {2, 8, 18, 32, 18, 7,  0},  //  85 At
    {2, 8, 18, 32, 18, 8,  0},  //  86 Rn
    {2, 8, 18, 32, 18, 8,  1},  //  87 Fr
    {2, 8, 18, 32, 18, 8,  2},  //  88 Ra
    {2, 8, 18, 32, 18, 9,  2},  //  89 Ac
    {2, 8, 18, 32, 18, 10, 2},  //  90 Th
    {2, 8, 18, 32, 20, 9,  2},  //  91 Pa
    {2, 8, 18, 32, 21, 9,  2},  //  92 U
    {2, 8, 18, 32, 23, 8,  2},  //  93 Np
    {2, 8, 18, 32, 24, 8,  2},  //  94 Pu
    {2, 8, 18, 32, 25, 8,  2},  //  95 Am
    {2, 8, 18, 32, 25, 9,  2},  //  96 Cm
    {2, 8, 18, 32, 27, 8,  2},  //  97 Bk
    {2, 8, 18, 32, 28, 8,  2},  //  98 Cf
    {2, 8, 18, 32, 29, 8,  2},  //  99 Es
    {2, 8, 18, 32, 30, 8,  2},  // 100 Fm
    {2, 8, 18, 32, 31, 8,  2},  // 101 Md
    {2, 8, 18, 32, 32, 8,  2},  // 102 No
    {2, 8, 18, 32, 32, 9,  2},  // 103 Lr
    {2, 8, 18, 32, 32, 10, 2},  // 104 Rf
    {2, 8, 18, 32, 32, 11, 2},  // 105 Db
    {2, 8, 18, 32, 32, 12, 2},  // 106 Sg
    {2, 8, 18, 32, 32, 13, 2},  // 107 Bh
    {2, 8, 18, 32, 32, 14, 2},  // 108 Hs
    {2, 8, 18, 32, 32, 15, 2},  // 109 Mt
    {2, 8, 18, 32, 32, 17, 1},  // 110 Ds
    {2, 8, 18, 32, 32, 17, 2},  // 111 Rg
    {2, 8, 18, 32, 32, 18, 2},  // 112 Cn
    {2, 8, 18, 32, 32, 18, 3},  // 113 Nh
    {2, 8, 18, 32, 32, 18, 4},  // 114 Fl
    {2, 8, 18, 32, 32, 18, 5},  // 115 Mc
    {2, 8, 18, 32, 32, 18, 6},  // 116 Lv
    {2, 8, 18, 32, 32, 18, 7},  // 117 Ts
    {2, 8, 18, 32, 32, 18, 8},  // 118 Og
}};

// Neutron count per element. The counts are not a function of the weights: argon, 39.9 with 18
// protons, has 22, while nickel, 58.7 with 28 protons, has 30, so neither rounding nor truncating
// weight minus protons gives both. The same figures stand as text in the neutron column of
// kArabicTextForSound, so a change here needs the same change there to keep the spoken narration
// in step. Keep one entry per element in atomic number order: a dropped entry would still compile,
// shift every later element by one and leave the last at 0.
constexpr std::array<std::int32_t, kElementCount> kNeutrons = {
    0,    //   1 H
    2,    //   2 He
    4,    //   3 Li
    5,    //   4 Be
    6,    //   5 B
    6,    //   6 C
    7,    //   7 N
    8,    //   8 O
    10,   //   9 F
    10,   //  10 Ne
    12,   //  11 Na
    12,   //  12 Mg
    14,   //  13 Al
    14,   //  14 Si
    16,   //  15 P
    16,   //  16 S
    18,   //  17 Cl
    22,   //  18 Ar
    20,   //  19 K
    20,   //  20 Ca
    24,   //  21 Sc
    26,   //  22 Ti
    28,   //  23 V
    28,   //  24 Cr
    30,   //  25 Mn
    30,   //  26 Fe
    32,   //  27 Co
    30,   //  28 Ni
    34,   //  29 Cu
    34,   //  30 Zn
    40,   //  31 Ga
    42,   //  32 Ge
    42,   //  33 As
    46,   //  34 Se
    44,   //  35 Br
    48,   //  36 Kr
    48,   //  37 Rb
    50,   //  38 Sr
    50,   //  39 Y
    50,   //  40 Zr
    52,   //  41 Nb
    56,   //  42 Mo
    55,   //  43 Tc
    58,   //  44 Ru
    58,   //  45 Rh
    60,   //  46 Pd
    60,   //  47 Ag
    66,   //  48 Cd
    66,   //  49 In
    70,   //  50 Sn
    70,   //  51 Sb
    78,   //  52 Te
    74,   //  53 I
    78,   //  54 Xe
    78,   //  55 Cs
    82,   //  56 Ba
    82,   //  57 La
    82,   //  58 Ce
    82,   //  59 Pr
    82,   //  60 Nd
    84,   //  61 Pm
    90,   //  62 Sm
    90,   //  63 Eu
    94,   //  64 Gd
    94,   //  65 Tb
    98,   //  66 Dy
    98,   //  67 Ho
    98,   //  68 Er
    100,  //  69 Tm
    104,  //  70 Yb
    104,  //  71 Lu
    108,  //  72 Hf
    108,  //  73 Ta
    110,  //  74 W
    112,  //  75 Re
    116,  //  76 Os
    116,  //  77 Ir
    117,  //  78 Pt
    118,  //  79 Au
    122,  //  80 Hg
    124,  //  81 Tl
    126,  //  82 Pb
    126,  //  83 Bi
    125,  //  84 Po
    125,  //  85 At
    136,  //  86 Rn
    136,  //  87 Fr
    138,  //  88 Ra
    138,  //  89 Ac
    142,  //  90 Th
    140,  //  91 Pa
    146,  //  92 U
    144,  //  93 Np
    150,  //  94 Pu
    148,  //  95 Am
    151,  //  96 Cm
    150,  //  97 Bk
    153,  //  98 Cf
    153,  //  99 Es
    157,  // 100 Fm
    157,  // 101 Md
    157,  // 102 No
    159,  // 103 Lr
    163,  // 104 Rf
    163,  // 105 Db
    165,  // 106 Sg
    163,  // 107 Bh
    161,  // 108 Hs
    169,  // 109 Mt
    171,  // 110 Ds
    170,  // 111 Rg
    173,  // 112 Cn
    173,  // 113 Nh
    175,  // 114 Fl
    174,  // 115 Mc
    177,  // 116 Lv
    177,  // 117 Ts
    176,  // 118 Og
};

// Arabic name, English name, French name, symbol, then the category in Arabic,
// English and French.
constexpr std::array<std::array<std::string_view, kNameColumns>, kElementCount> kElementsNames = {{
    {"هيدروجين",     "Hydrogen",      "Hydrogène",     "H",  "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //   1 H
    {"هيليوم",       "Helium",        "Hélium",        "He", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                //   2 He
    {"ليثيوم",       "Lithium",       "Lithium",       "Li", "الفلزات القلوية",          "Alkali metal",                "Alkali metal"},            //   3 Li
    {"بيريليوم",     "Beryllium",     "Béryllium",     "Be", "الفلزات القلوية الترابية", "Alkaline earth metal",        "Métal alcalino-terreux"},  //   4 Be
    {"بورون",        "Boron",         "Bore",          "B",  "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //   5 B
    {"كربون",        "Carbon",        "Carbone",       "C",  "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //   6 C
    {"نيتروجين",     "Nitrogen",      "Azote",         "N",  "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //   7 N
    {"أكسجين",       "Oxygen",        "Oxygène",       "O",  "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //   8 O
    {"فلور",         "Fluorine",      "Fluor",         "F",  "الهالوجينات",              "Halogens",                    "Halogens"},                //   9 F
    {"نيون",         "Neon",          "Néon",          "Ne", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                //  10 Ne
    {"صوديوم",       "Sodium",        "Sodium",        "Na", "الفلزات القلوية",          "Alkali metal",                "Alkali metal"},            //  11 Na
    {"مغنسيوم",      "Magnesium",     "Magnésium",     "Mg", "الفلزات القلوية الترابية", "Alkaline earth metal",        "Métal alcalino-terreux"},  //  12 Mg
    {"ألومنيوم",     "Aluminium",     "Aluminium",     "Al", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  13 Al
    {"سيليكون",      "Silicon",       "Silicium",      "Si", "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //  14 Si
    {"فوسفور",       "Phosphorus",    "Phosphore",     "P",  "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //  15 P
    {"كبريت",        "Sulfur",        "Soufre",        "S",  "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //  16 S
    {"كلور",         "Chlorine",      "Chlore",        "Cl", "الهالوجينات",              "Halogens",                    "Halogens"},                //  17 Cl
    {"أرغون",        "Argon",         "Argon",         "Ar", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                //  18 Ar
    {"بوتاسيوم",     "Potassium",     "Potassium",     "K",  "الفلزات القلوية",          "Alkali metal",                "Alkali metal"},            //  19 K
    {"كالسيوم",      "Calcium",       "Calcium",       "Ca", "الفلزات القلوية الترابية", "Alkaline earth metal",        "Métal alcalino-terreux"},  //  20 Ca
    {"سكانديوم",     "Scandium",      "Scandium",      "Sc", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  21 Sc
    {"تيتانيوم",     "Titanium",      "Titane",        "Ti", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  22 Ti
    {"فاناديوم",     "Vanadium",      "Vanadium",      "V",  "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  23 V
    {"كروم",         "Chromium",      "Chrome",        "Cr", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  24 Cr
    {"منغنيز",       "Manganese",     "Manganèse",     "Mn", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  25 Mn
    {"حديد",         "Iron",          "Le fer",        "Fe", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  26 Fe
    {"كوبالت",       "Cobalt",        "Cobalt",        "Co", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  27 Co
    {"نيكل",         "Nickel",        "Nickel",        "Ni", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  28 Ni
    {"نحاس",         "Copper",        "Cuivre",        "Cu", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  29 Cu
    {"زنك",          "Zinc",          "Zinc",          "Zn", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  30 Zn
    {"غاليوم",       "Gallium",       "Gallium",       "Ga", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  31 Ga
    {"جرمانيوم",     "Germanium",     "Germanium",     "Ge", "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //  32 Ge
    {"زرنيخ",        "Arsenic",       "Arsenic",       "As", "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //  33 As
    {"سيلينيوم",     "Selenium",      "Sélénium",      "Se", "اللافلزات",                "Diatomic nonmetal",           "Nonmétal diatomique"},     //  34 Se
    {"بروم",         "Bromine",       "Brome",         "Br", "الهالوجينات",              "Halogens",                    "Halogens"},                //  35 Br
    {"كريبتون",      "Krypton",       "Krypton",       "Kr", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                //  36 Kr
    {"روبيديوم",     "Rubidium",      "Rubidium",      "Rb", "الفلزات القلوية",          "Alkali metal",                "Alkali metal"},            //  37 Rb
    {"سترونشيوم",    "Strontium",     "Strontium",     "Sr", "الفلزات القلوية الترابية", "Alkaline earth metal",        "Métal alcalino-terreux"},  //  38 Sr
    {"إتريوم",       "Yttrium",       "Yttrium",       "Y",  "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  39 Y
    {"زركونيوم",     "Zirconium",     "Zirconium",     "Zr", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  40 Zr
    {"نيوبيوم",      "Niobium",       "Niobium",       "Nb", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  41 Nb
    {"موليبدنوم",    "Molybdenum",    "Molybdène",     "Mo", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  42 Mo
    {"تكنيشيوم",     "Technetium",    "Technétium",    "Tc", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  43 Tc
    {"روثينيوم",     "Ruthenium",     "Ruthénium",     "Ru", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  44 Ru
    {"روديوم",       "Rhodium",       "Rhodium",       "Rh", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  45 Rh
    {"بالاديوم",     "Palladium",     "Palladium",     "Pd", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  46 Pd
    {"فضة",          "Silver",        "argent",        "Ag", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  47 Ag
    {"كادميوم",      "Cadmium",       "Cadmium",       "Cd", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  48 Cd
    {"إنديوم",       "Indium",        "Indium",        "In", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  49 In
    {"قصدير",        "Tin",           "Étain",         "Sn", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  50 Sn
    {"إثمد",         "Antimony",      "Antimoine",     "Sb", "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //  51 Sb
    {"تيلوريوم",     "Tellurium",     "Tellure",       "Te", "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //  52 Te
    {"يود",          "Iodine",        "Iode",          "I",  "الهالوجينات",              "Halogens",                    "Halogens"},                //  53 I
    {"زينون",        "Xenon",         "Xénon",         "Xe", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                //  54 Xe
    {"سيزيوم",       "Caesium",       "Césium",        "Cs", "الفلزات القلوية",          "Alkali metal",                "Alkali metal"},            //  55 Cs
    {"باريوم",       "Barium",        "Baryum",        "Ba", "الفلزات القلوية الترابية", "Alkaline earth metal",        "Métal alcalino-terreux"},  //  56 Ba
    {"لانثانوم",     "Lanthanum",     "Lanthane",      "La", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  57 La
    {"سيريوم",       "Cerium",        "Cérium",        "Ce", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  58 Ce
    {"براسيوديميوم", "Praseodymium",  "Praséodyme",    "Pr", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  59 Pr
    {"نيوديميوم",    "Neodymium",     "Néodyme",       "Nd", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  60 Nd
    {"بروميثيوم",    "Promethium",    "Prométhium",    "Pm", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  61 Pm
    {"ساماريوم",     "Samarium",      "Samarium",      "Sm", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  62 Sm
    {"يوروبيوم",     "Europium",      "Europium",      "Eu", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  63 Eu
    {"غادولينيوم",   "Gadolinium",    "Gadolinium",    "Gd", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  64 Gd
    {"تيربيوم",      "Terbium",       "Terbium",       "Tb", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  65 Tb
    {"ديسبروسيوم",   "Dysprosium",    "Dysprosium",    "Dy", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  66 Dy
    {"هولميوم",      "Holmium",       "Holmium",       "Ho", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  67 Ho
    {"إربيوم",       "Erbium",        "Erbium",        "Er", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  68 Er
    {"ثوليوم",       "Thulium",       "Thulium",       "Tm", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  69 Tm
    {"إتيربيوم",     "Ytterbium",     "Ytterbium",     "Yb", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  70 Yb
    {"لوتيتيوم",     "Lutetium",      "Lutetium",      "Lu", "اللانثينيدات",             "Lanthanides",                 "Lanthanides"},             //  71 Lu
    {"هافنيوم",      "Hafnium",       "Hafnium",       "Hf", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  72 Hf
    {"تانتالوم",     "Tantalum",      "Tantale",       "Ta", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  73 Ta
    {"تنغستن",       "Tungsten",      "Tungstène",     "W",  "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  74 W
    {"رينيوم",       "Rhenium",       "Rhénium",       "Re", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  75 Re
    {"أوزميوم",      "Osmium",        "Osmium",        "Os", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  76 Os
    {"إريديوم",      "Iridium",       "Iridium",       "Ir", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  77 Ir
    {"بلاتين",       "Platinum",      "Platine",       "Pt", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  78 Pt
    {"ذهب",          "Gold",          "Or",            "Au", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  79 Au
    {"زئبق",         "Mercury",       "Mercure",       "Hg", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     //  80 Hg
    {"ثاليوم",       "Thallium",      "Thallium",      "Tl", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  81 Tl
    {"رصاص",         "Lead",          "Conduire",      "Pb", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  82 Pb
    {"بزموت",        "Bismuth",       "Bismuth",       "Bi", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  //  83 Bi
    {"بولونيوم",     "Polonium",      "Polonium",      "Po", "أشباه الفلزات",            "Metalloid",                   "Métalloïde"},              //  84 Po
    {"أستاتين",      "Astatine",      "Astatine",      "At", "الهالوجينات",              "Halogens",                    "Halogens"},                //  85 At
    {"رادون",        "Radon",         "Radon",         "Rn", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                //  86 Rn
    {"فرانسيوم",     "Francium",      "Francium",      "Fr", "الفلزات القلوية",          "Alkali metal",                "Alkali metal"},            //  87 Fr
    {"راديوم",       "Radium",        "Radium",        "Ra", "الفلزات القلوية الترابية", "Alkaline earth metal",        "Métal alcalino-terreux"},  //  88 Ra
    {"أكتينيوم",     "Actinium",      "Actinium",      "Ac", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  89 Ac
    {"ثوريوم",       "Thorium",       "Thorium",       "Th", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  90 Th
    {"بروتكتينيوم",  "Protactinium",  "Protactinium",  "Pa", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  91 Pa
    {"يورانيوم",     "Uranium",       "Uranium",       "U",  "الأكتينيدات",              "Actinides",                   "Actinides"},               //  92 U
    {"نبتونيوم",     "Neptunium",     "Neptunium",     "Np", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  93 Np
    {"بلوتونيوم",    "Plutonium",     "Plutonium",     "Pu", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  94 Pu
    {"أمريكيوم",     "Americium",     "Américium",     "Am", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  95 Am
    {"كوريوم",       "Curium",        "Curium",        "Cm", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  96 Cm
    {"بركليوم",      "Berkelium",     "Berkelium",     "Bk", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  97 Bk
    {"كاليفورنيوم",  "Californium",   "Californium",   "Cf", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  98 Cf
    {"أينشتاينيوم",  "Einsteinium",   "Einsteinium",   "Es", "الأكتينيدات",              "Actinides",                   "Actinides"},               //  99 Es
    {"فرميوم",       "Fermium",       "Fermium",       "Fm", "الأكتينيدات",              "Actinides",                   "Actinides"},               // 100 Fm
    {"مندليفيوم",    "Mendelevium",   "Mendelevium",   "Md", "الأكتينيدات",              "Actinides",                   "Actinides"},               // 101 Md
    {"نوبليوم",      "Nobelium",      "Nobelium",      "No", "الأكتينيدات",              "Actinides",                   "Actinides"},               // 102 No
    {"لورنسيوم",     "Lawrencium",    "Lawrencium",    "Lr", "الأكتينيدات",              "Actinides",                   "Actinides"},               // 103 Lr
    {"رذرفورديوم",   "Rutherfordium", "Rutherfordium", "Rf", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 104 Rf
    {"دوبنيوم",      "Dubnium",       "Dubnium",       "Db", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 105 Db
    {"سيبورجيوم",    "Seaborgium",    "Seaborgium",    "Sg", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 106 Sg
    {"بوريوم",       "Bohrium",       "Bohrium",       "Bh", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 107 Bh
    {"هاسيوم",       "Hassium",       "Hassium",       "Hs", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 108 Hs
    {"مايتنريوم",    "Meitnerium",    "Meitnerium",    "Mt", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 109 Mt
    {"دارمشتاتيوم",  "Darmstadtium",  "Darmstadtium",  "Ds", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 110 Ds
    {"رونتجينيوم",   "Roentgenium",   "Roentgenium",   "Rg", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 111 Rg
    {"كوبرنيسيوم",   "Copernicium",   "Copernicium",   "Cn", "الفلزات الانتقالية",       "Transition metal",            "Métal de transition"},     // 112 Cn
    {"نيهونيوم",     "Nihonium",      "Nihonium",      "Nh", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  // 113 Nh
    {"فليروفيوم",    "Flerovium",     "Flerovium",     "Fl", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  // 114 Fl
    {"موسكوفيوم",    "Moscovium",     "Moscovium",     "Mc", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  // 115 Mc
    {"ليفرموريوم",   "Livermorium",   "Livermorium",   "Lv", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  // 116 Lv
    {"تينيسين",      "Tennessine",    "Tennessine",    "Ts", "الفلزات الضعيفة",          "Post-\u200btransition metal", "Métaux post-transition"},  // 117 Ts
    {"أوغانيسون",    "Oganesson",     "Oganesson",     "Og", "الغازات النبيلة",          "Noble gas",                   "Gaz rare"},                // 118 Og
}};

// Category clip, atomic weight, neutrons, protons, electrons, then electrons in
// shells 1 to 7; all as the decimal text the narration speaks.
constexpr std::array<std::array<std::string_view, kSoundColumns>, kElementCount> kArabicTextForSound = {{
    {"Typ001", "1",     "0",   "1",   "1",   "1", "0", "0",  "0",  "0",  "0",  "0"},  //   1 H
    {"Typ002", "4",     "2",   "2",   "2",   "2", "0", "0",  "0",  "0",  "0",  "0"},  //   2 He
    {"Typ003", "6.9",   "4",   "3",   "3",   "2", "1", "0",  "0",  "0",  "0",  "0"},  //   3 Li
    {"Typ004", "9",     "5",   "4",   "4",   "2", "2", "0",  "0",  "0",  "0",  "0"},  //   4 Be
    {"Typ005", "10.8",  "6",   "5",   "5",   "2", "3", "0",  "0",  "0",  "0",  "0"},  //   5 B
    {"Typ001", "12",    "6",   "6",   "6",   "2", "4", "0",  "0",  "0",  "0",  "0"},  //   6 C
    {"Typ001", "14",    "7",   "7",   "7",   "2", "5", "0",  "0",  "0",  "0",  "0"},  //   7 N
    {"Typ001", "15.9",  "8",   "8",   "8",   "2", "6", "0",  "0",  "0",  "0",  "0"},  //   8 O
    {"Typ006", "18.9",  "10",  "9",   "9",   "2", "7", "0",  "0",  "0",  "0",  "0"},  //   9 F
    {"Typ002", "20.1",  "10",  "10",  "10",  "2", "8", "0",  "0",  "0",  "0",  "0"},  //  10 Ne
    {"Typ003", "22.9",  "12",  "11",  "11",  "2", "8", "1",  "0",  "0",  "0",  "0"},  //  11 Na
    {"Typ004", "24.3",  "12",  "12",  "12",  "2", "8", "2",  "0",  "0",  "0",  "0"},  //  12 Mg
    {"Typ007", "26.9",  "14",  "13",  "13",  "2", "8", "3",  "0",  "0",  "0",  "0"},  //  13 Al
    {"Typ005", "28.1",  "14",  "14",  "14",  "2", "8", "4",  "0",  "0",  "0",  "0"},  //  14 Si
    {"Typ001", "30.9",  "16",  "15",  "15",  "2", "8", "5",  "0",  "0",  "0",  "0"},  //  15 P
    {"Typ001", "32.1",  "16",  "16",  "16",  "2", "8", "6",  "0",  "0",  "0",  "0"},  //  16 S
    {"Typ006", "35.5",  "18",  "17",  "17",  "2", "8", "7",  "0",  "0",  "0",  "0"},  //  17 Cl
    {"Typ002", "39.9",  "22",  "18",  "18",  "2", "8", "8",  "0",  "0",  "0",  "0"},  //  18 Ar
    {"Typ003", "39.1",  "20",  "19",  "19",  "2", "8", "8",  "1",  "0",  "0",  "0"},  //  19 K
    {"Typ004", "40",    "20",  "20",  "20",  "2", "8", "8",  "2",  "0",  "0",  "0"},  //  20 Ca
    {"Typ008", "44.9",  "24",  "21",  "21",  "2", "8", "9",  "2",  "0",  "0",  "0"},  //  21 Sc
    {"Typ008", "47.9",  "26",  "22",  "22",  "2", "8", "10", "2",  "0",  "0",  "0"},  //  22 Ti
    {"Typ008", "50.9",  "28",  "23",  "23",  "2", "8", "11", "2",  "0",  "0",  "0"},  //  23 V
    {"Typ008", "51.9",  "28",  "24",  "24",  "2", "8", "13", "1",  "0",  "0",  "0"},  //  24 Cr
    {"Typ008", "54.9",  "30",  "25",  "25",  "2", "8", "13", "2",  "0",  "0",  "0"},  //  25 Mn
    {"Typ008", "55.8",  "30",  "26",  "26",  "2", "8", "14", "2",  "0",  "0",  "0"},  //  26 Fe
    {"Typ008", "58.9",  "32",  "27",  "27",  "2", "8", "15", "2",  "0",  "0",  "0"},  //  27 Co
    {"Typ008", "58.7",  "30",  "28",  "28",  "2", "8", "16", "2",  "0",  "0",  "0"},  //  28 Ni
    {"Typ008", "63.5",  "34",  "29",  "29",  "2", "8", "18", "1",  "0",  "0",  "0"},  //  29 Cu
    {"Typ008", "65.4",  "34",  "30",  "30",  "2", "8", "18", "2",  "0",  "0",  "0"},  //  30 Zn
    {"Typ007", "69.7",  "40",  "31",  "31",  "2", "8", "18", "3",  "0",  "0",  "0"},  //  31 Ga
    {"Typ005", "72.6",  "42",  "32",  "32",  "2", "8", "18", "4",  "0",  "0",  "0"},  //  32 Ge
    {"Typ005", "74.9",  "42",  "33",  "33",  "2", "8", "18", "5",  "0",  "0",  "0"},  //  33 As
    {"Typ001", "78.9",  "46",  "34",  "34",  "2", "8", "18", "6",  "0",  "0",  "0"},  //  34 Se
    {"Typ006", "79.9",  "44",  "35",  "35",  "2", "8", "18", "7",  "0",  "0",  "0"},  //  35 Br
    {"Typ002", "83.8",  "48",  "36",  "36",  "2", "8", "18", "8",  "0",  "0",  "0"},  //  36 Kr
    {"Typ003", "85.5",  "48",  "37",  "37",  "2", "8", "18", "8",  "1",  "0",  "0"},  //  37 Rb
    {"Typ004", "87.6",  "50",  "38",  "38",  "2", "8", "18", "8",  "2",  "0",  "0"},  //  38 Sr
    {"Typ008", "88.9",  "50",  "39",  "39",  "2", "8", "18", "9",  "2",  "0",  "0"},  //  39 Y
    {"Typ008", "91.2",  "50",  "40",  "40",  "2", "8", "18", "10", "2",  "0",  "0"},  //  40 Zr
    {"Typ008", "92.9",  "52",  "41",  "41",  "2", "8", "18", "12", "1",  "0",  "0"},  //  41 Nb
    {"Typ008", "95.9",  "56",  "42",  "42",  "2", "8", "18", "13", "1",  "0",  "0"},  //  42 Mo
    {"Typ008", "98",    "55",  "43",  "43",  "2", "8", "18", "14", "1",  "0",  "0"},  //  43 Tc
    {"Typ008", "101.1", "58",  "44",  "44",  "2", "8", "18", "15", "1",  "0",  "0"},  //  44 Ru
    {"Typ008", "102.9", "58",  "45",  "45",  "2", "8", "18", "16", "1",  "0",  "0"},  //  45 Rh
    {"Typ008", "106.4", "60",  "46",  "46",  "2", "8", "18", "18", "0",  "0",  "0"},  //  46 Pd
    {"Typ008", "107.9", "60",  "47",  "47",  "2", "8", "18", "18", "1",  "0",  "0"},  //  47 Ag
    {"Typ008", "112.4", "66",  "48",  "48",  "2", "8", "18", "18", "2",  "0",  "0"},  //  48 Cd
    {"Typ007", "114.8", "66",  "49",  "49",  "2", "8", "18", "18", "3",  "0",  "0"},  //  49 In
    {"Typ007", "118.7", "70",  "50",  "50",  "2", "8", "18", "18", "4",  "0",  "0"},  //  50 Sn
    {"Typ005", "121.8", "70",  "51",  "51",  "2", "8", "18", "18", "5",  "0",  "0"},  //  51 Sb
    {"Typ005", "127.6", "78",  "52",  "52",  "2", "8", "18", "18", "6",  "0",  "0"},  //  52 Te
    {"Typ006", "126.9", "74",  "53",  "53",  "2", "8", "18", "18", "7",  "0",  "0"},  //  53 I
    {"Typ002", "131.3", "78",  "54",  "54",  "2", "8", "18", "18", "8",  "0",  "0"},  //  54 Xe
    {"Typ003", "132.9", "78",  "55",  "55",  "2", "8", "18", "18", "8",  "1",  "0"},  //  55 Cs
    {"Typ004", "137.3", "82",  "56",  "56",  "2", "8", "18", "18", "8",  "2",  "0"},  //  56 Ba
    {"Typ009", "138.9", "82",  "57",  "57",  "2", "8", "18", "18", "9",  "2",  "0"},  //  57 La
    {"Typ009", "140.1", "82",  "58",  "58",  "2", "8", "18", "20", "8",  "2",  "0"},  //  58 Ce
    {"Typ009", "140.9", "82",  "59",  "59",  "2", "8", "18", "21", "8",  "2",  "0"},  //  59 Pr
    {"Typ009", "144.2", "82",  "60",  "60",  "2", "8", "18", "22", "8",  "2",  "0"},  //  60 Nd
    {"Typ009", "145",   "84",  "61",  "61",  "2", "8", "18", "23", "8",  "2",  "0"},  //  61 Pm
    {"Typ009", "150.4", "90",  "62",  "62",  "2", "8", "18", "24", "8",  "2",  "0"},  //  62 Sm
    {"Typ009", "151.9", "90",  "63",  "63",  "2", "8", "18", "25", "8",  "2",  "0"},  //  63 Eu
    {"Typ009", "157.2", "94",  "64",  "64",  "2", "8", "18", "25", "9",  "2",  "0"},  //  64 Gd
    {"Typ009", "158.9", "94",  "65",  "65",  "2", "8", "18", "27", "8",  "2",  "0"},  //  65 Tb
    {"Typ009", "162.5", "98",  "66",  "66",  "2", "8", "18", "28", "8",  "2",  "0"},  //  66 Dy
    {"Typ009", "164.9", "98",  "67",  "67",  "2", "8", "18", "29", "8",  "2",  "0"},  //  67 Ho
    {"Typ009", "167.3", "98",  "68",  "68",  "2", "8", "18", "30", "8",  "2",  "0"},  //  68 Er
    {"Typ009", "168.9", "100", "69",  "69",  "2", "8", "18", "31", "8",  "2",  "0"},  //  69 Tm
    {"Typ009", "173.1", "104", "70",  "70",  "2", "8", "18", "32", "8",  "2",  "0"},  //  70 Yb
    {"Typ009", "174.9", "104", "71",  "71",  "2", "8", "18", "32", "9",  "2",  "0"},  //  71 Lu
    {"Typ008", "178.5", "108", "72",  "72",  "2", "8", "18", "32", "10", "2",  "0"},  //  72 Hf
    {"Typ008", "180.9", "108", "73",  "73",  "2", "8", "18", "32", "11", "2",  "0"},  //  73 Ta
    {"Typ008", "183.8", "110", "74",  "74",  "2", "8", "18", "32", "12", "2",  "0"},  //  74 W
    {"Typ008", "186.2", "112", "75",  "75",  "2", "8", "18", "32", "13", "2",  "0"},  //  75 Re
    {"Typ008", "190.2", "116", "76",  "76",  "2", "8", "18", "32", "14", "2",  "0"},  //  76 Os
    {"Typ008", "192.2", "116", "77",  "77",  "2", "8", "18", "32", "15", "2",  "0"},  //  77 Ir
    {"Typ008", "195.1", "117", "78",  "78",  "2", "8", "18", "32", "17", "1",  "0"},  //  78 Pt
    {"Typ008", "196.9", "118", "79",  "79",  "2", "8", "18", "32", "18", "1",  "0"},  //  79 Au
    {"Typ008", "200.6", "122", "80",  "80",  "2", "8", "18", "32", "18", "2",  "0"},  //  80 Hg
    {"Typ007", "204.4", "124", "81",  "81",  "2", "8", "18", "32", "18", "3",  "0"},  //  81 Tl
    {"Typ007", "207.2", "126", "82",  "82",  "2", "8", "18", "32", "18", "4",  "0"},  //  82 Pb
    {"Typ007", "208.9", "126", "83",  "83",  "2", "8", "18", "32", "18", "5",  "0"},  //  83 Bi
    {"Typ005", "210",   "125", "84",  "84",  "2", "8", "18", "32", "18", "6",  "0"},  //  84 Po
    {"Typ006", "210",   "125", "85",  "85",  "2", "8", "18", "32", "18", "7",  "0"},  //  85 At
    {"Typ002", "222",   "136", "86",  "86",  "2", "8", "18", "32", "18", "8",  "0"},  //  86 Rn
    {"Typ003", "223",   "136", "87",  "87",  "2", "8", "18", "32", "18", "8",  "1"},  //  87 Fr
    {"Typ004", "226",   "138", "88",  "88",  "2", "8", "18", "32", "18", "8",  "2"},  //  88 Ra
    {"Typ010", "227",   "138", "89",  "89",  "2", "8", "18", "32", "18", "9",  "2"},  //  89 Ac
    {"Typ010", "232",   "142", "90",  "90",  "2", "8", "18", "32", "18", "10", "2"},  //  90 Th
    {"Typ010", "231",   "140", "91",  "91",  "2", "8", "18", "32", "20", "9",  "2"},  //  91 Pa
    {"Typ010", "238",   "146", "92",  "92",  "2", "8", "18", "32", "21", "9",  "2"},  //  92 U
    {"Typ010", "237",   "144", "93",  "93",  "2", "8", "18", "32", "23", "8",  "2"},  //  93 Np
    {"Typ010", "244",   "150", "94",  "94",  "2", "8", "18", "32", "24", "8",  "2"},  //  94 Pu
    {"Typ010", "243",   "148", "95",  "95",  "2", "8", "18", "32", "25", "8",  "2"},  //  95 Am
    {"Typ010", "247",   "151", "96",  "96",  "2", "8", "18", "32", "25", "9",  "2"},  //  96 Cm
    {"Typ010", "247",   "150", "97",  "97",  "2", "8", "18", "32", "27", "8",  "2"},  //  97 Bk
    {"Typ010", "251",   "153", "98",  "98",  "2", "8", "18", "32", "28", "8",  "2"},  //  98 Cf
    {"Typ010", "252",   "153", "99",  "99",  "2", "8", "18", "32", "29", "8",  "2"},  //  99 Es
    {"Typ010", "257",   "157", "100", "100", "2", "8", "18", "32", "30", "8",  "2"},  // 100 Fm
    {"Typ010", "258",   "157", "101", "101", "2", "8", "18", "32", "31", "8",  "2"},  // 101 Md
    {"Typ010", "259",   "157", "102", "102", "2", "8", "18", "32", "32", "8",  "2"},  // 102 No
    {"Typ010", "262",   "159", "103", "103", "2", "8", "18", "32", "32", "9",  "2"},  // 103 Lr
    {"Typ008", "261",   "163", "104", "104", "2", "8", "18", "32", "32", "10", "2"},  // 104 Rf
    {"Typ008", "262",   "163", "105", "105", "2", "8", "18", "32", "32", "11", "2"},  // 105 Db
    {"Typ008", "266",   "165", "106", "106", "2", "8", "18", "32", "32", "12", "2"},  // 106 Sg
    {"Typ008", "264",   "163", "107", "107", "2", "8", "18", "32", "32", "13", "2"},  // 107 Bh
    {"Typ008", "267",   "161", "108", "108", "2", "8", "18", "32", "32", "14", "2"},  // 108 Hs
    {"Typ008", "268",   "169", "109", "109", "2", "8", "18", "32", "32", "15", "2"},  // 109 Mt
    {"Typ008", "271",   "171", "110", "110", "2", "8", "18", "32", "32", "17", "1"},  // 110 Ds
    {"Typ008", "272",   "170", "111", "111", "2", "8", "18", "32", "32", "17", "2"},  // 111 Rg
    {"Typ008", "285",   "173", "112", "112", "2", "8", "18", "32", "32", "18", "2"},  // 112 Cn
    {"Typ007", "284",   "173", "113", "113", "2", "8", "18", "32", "32", "18", "3"},  // 113 Nh
    {"Typ007", "289",   "175", "114", "114", "2", "8", "18", "32", "32", "18", "4"},  // 114 Fl
    {"Typ007", "288",   "174", "115", "115", "2", "8", "18", "32", "32", "18", "5"},  // 115 Mc
    {"Typ007", "292",   "177", "116", "116", "2", "8", "18", "32", "32", "18", "6"},  // 116 Lv
    {"Typ007", "295",   "177", "117", "117", "2", "8", "18", "32", "32", "18", "7"},  // 117 Ts
    {"Typ002", "294",   "176", "118", "118", "2", "8", "18", "32", "32", "18", "8"},  // 118 Og
}};

// clang-format on

}  // namespace ptable
