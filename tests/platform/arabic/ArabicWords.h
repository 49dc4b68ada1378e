// The Arabic texts the app shapes most: the 118 element names and the ten
// category names, in logical order as the element tables hold them.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 128> kArabicElementWords = {
    "هيدروجين",                  // 1 Hydrogen
    "هيليوم",                    // 2 Helium
    "ليثيوم",                    // 3 Lithium
    "بيريليوم",                  // 4 Beryllium
    "بورون",                     // 5 Boron
    "كربون",                     // 6 Carbon
    "نيتروجين",                  // 7 Nitrogen
    "أكسجين",                    // 8 Oxygen
    "فلور",                      // 9 Fluorine
    "نيون",                      // 10 Neon
    "صوديوم",                    // 11 Sodium
    "مغنسيوم",                   // 12 Magnesium
    "ألومنيوم",                  // 13 Aluminium
    "سيليكون",                   // 14 Silicon
    "فوسفور",                    // 15 Phosphorus
    "كبريت",                     // 16 Sulfur
    "كلور",                      // 17 Chlorine
    "أرغون",                     // 18 Argon
    "بوتاسيوم",                  // 19 Potassium
    "كالسيوم",                   // 20 Calcium
    "سكانديوم",                  // 21 Scandium
    "تيتانيوم",                  // 22 Titanium
    "فاناديوم",                  // 23 Vanadium
    "كروم",                      // 24 Chromium
    "منغنيز",                    // 25 Manganese
    "حديد",                      // 26 Iron
    "كوبالت",                    // 27 Cobalt
    "نيكل",                      // 28 Nickel
    "نحاس",                      // 29 Copper
    "زنك",                       // 30 Zinc
    "غاليوم",                    // 31 Gallium
    "جرمانيوم",                  // 32 Germanium
    "زرنيخ",                     // 33 Arsenic
    "سيلينيوم",                  // 34 Selenium
    "بروم",                      // 35 Bromine
    "كريبتون",                   // 36 Krypton
    "روبيديوم",                  // 37 Rubidium
    "سترونشيوم",                 // 38 Strontium
    "إتريوم",                    // 39 Yttrium
    "زركونيوم",                  // 40 Zirconium
    "نيوبيوم",                   // 41 Niobium
    "موليبدنوم",                 // 42 Molybdenum
    "تكنيشيوم",                  // 43 Technetium
    "روثينيوم",                  // 44 Ruthenium
    "روديوم",                    // 45 Rhodium
    "بالاديوم",                  // 46 Palladium
    "فضة",                       // 47 Silver
    "كادميوم",                   // 48 Cadmium
    "إنديوم",                    // 49 Indium
    "قصدير",                     // 50 Tin
    "إثمد",                      // 51 Antimony
    "تيلوريوم",                  // 52 Tellurium
    "يود",                       // 53 Iodine
    "زينون",                     // 54 Xenon
    "سيزيوم",                    // 55 Caesium
    "باريوم",                    // 56 Barium
    "لانثانوم",                  // 57 Lanthanum
    "سيريوم",                    // 58 Cerium
    "براسيوديميوم",              // 59 Praseodymium
    "نيوديميوم",                 // 60 Neodymium
    "بروميثيوم",                 // 61 Promethium
    "ساماريوم",                  // 62 Samarium
    "يوروبيوم",                  // 63 Europium
    "غادولينيوم",                // 64 Gadolinium
    "تيربيوم",                   // 65 Terbium
    "ديسبروسيوم",                // 66 Dysprosium
    "هولميوم",                   // 67 Holmium
    "إربيوم",                    // 68 Erbium
    "ثوليوم",                    // 69 Thulium
    "إتيربيوم",                  // 70 Ytterbium
    "لوتيتيوم",                  // 71 Lutetium
    "هافنيوم",                   // 72 Hafnium
    "تانتالوم",                  // 73 Tantalum
    "تنغستن",                    // 74 Tungsten
    "رينيوم",                    // 75 Rhenium
    "أوزميوم",                   // 76 Osmium
    "إريديوم",                   // 77 Iridium
    "بلاتين",                    // 78 Platinum
    "ذهب",                       // 79 Gold
    "زئبق",                      // 80 Mercury
    "ثاليوم",                    // 81 Thallium
    "رصاص",                      // 82 Lead
    "بزموت",                     // 83 Bismuth
    "بولونيوم",                  // 84 Polonium
    "أستاتين",                   // 85 Astatine
    "رادون",                     // 86 Radon
    "فرانسيوم",                  // 87 Francium
    "راديوم",                    // 88 Radium
    "أكتينيوم",                  // 89 Actinium
    "ثوريوم",                    // 90 Thorium
    "بروتكتينيوم",               // 91 Protactinium
    "يورانيوم",                  // 92 Uranium
    "نبتونيوم",                  // 93 Neptunium
    "بلوتونيوم",                 // 94 Plutonium
    "أمريكيوم",                  // 95 Americium
    "كوريوم",                    // 96 Curium
    "بركليوم",                   // 97 Berkelium
    "كاليفورنيوم",               // 98 Californium
    "أينشتاينيوم",               // 99 Einsteinium
    "فرميوم",                    // 100 Fermium
    "مندليفيوم",                 // 101 Mendelevium
    "نوبليوم",                   // 102 Nobelium
    "لورنسيوم",                  // 103 Lawrencium
    "رذرفورديوم",                // 104 Rutherfordium
    "دوبنيوم",                   // 105 Dubnium
    "سيبورجيوم",                 // 106 Seaborgium
    "بوريوم",                    // 107 Bohrium
    "هاسيوم",                    // 108 Hassium
    "مايتنريوم",                 // 109 Meitnerium
    "دارمشتاتيوم",               // 110 Darmstadtium
    "رونتجينيوم",                // 111 Roentgenium
    "كوبرنيسيوم",                // 112 Copernicium
    "نيهونيوم",                  // 113 Nihonium
    "فليروفيوم",                 // 114 Flerovium
    "موسكوفيوم",                 // 115 Moscovium
    "ليفرموريوم",                // 116 Livermorium
    "تينيسين",                   // 117 Tennessine
    "أوغانيسون",                 // 118 Oganesson
    "اللافلزات",                 // category 1
    "الغازات النبيلة",           // category 2
    "الفلزات القلوية",           // category 3
    "الفلزات القلوية الترابية",  // category 4
    "أشباه الفلزات",             // category 5
    "الهالوجينات",               // category 6
    "الفلزات الضعيفة",           // category 7
    "الفلزات الانتقالية",        // category 8
    "اللانثينيدات",              // category 9
    "الأكتينيدات",               // category 10
};
