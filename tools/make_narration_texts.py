#!/usr/bin/env python3
"""Writes the narration texts, content/narration/clips_{ar,en,fr}.tsv.

The .tsv files are what the build reads; this script is how they were made,
kept so a change of phrase or number wording is one edit and a rerun:

    python3 tools/make_narration_texts.py

Each line of a .tsv is "<clip path under the resource root>\t<text>". The
text is read by espeak-ng; "[pause]" stands for a short silence.

espeak-ng reads Arabic digits and unvowelled clusters poorly, so every
Arabic number is written in words and names carry vowel marks where the
plain spelling was misread. Latin letters would make the Arabic voice switch
to English, so the Arabic symbols are spelled with the Arabic names of the
letters.
"""

import os
import sys
import unicodedata

from language_tables import read_languages

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "..", "content", "narration")
# The clip folder of each language, from the language table.
LANGUAGES = {language["code"]: language for language in read_languages()}

PAUSE = "[pause]"

# Z, symbol, English, French, Arabic, Arabic as spoken (vowelled), category,
# atomic weight, neutrons, shells from the innermost outward.
ELEMENTS = [
    (  1, "H", "Hydrogen", "Hydrogène", "هيدروجين", "هِيدْرُوجِين", 1, "1", 0, "1"),
    (  2, "He", "Helium", "Hélium", "هيليوم", "هِيلْيُوم", 2, "4", 2, "2"),
    (  3, "Li", "Lithium", "Lithium", "ليثيوم", "لِيثْيُوم", 3, "6.9", 4, "2 1"),
    (  4, "Be", "Beryllium", "Béryllium", "بيريليوم", "بِيرِيلْيُوم", 4, "9", 5, "2 2"),
    (  5, "B", "Boron", "Bore", "بورون", "بُورُونْ", 5, "10.8", 6, "2 3"),
    (  6, "C", "Carbon", "Carbone", "كربون", "كَرْبُونْ", 1, "12", 6, "2 4"),
    (  7, "N", "Nitrogen", "Azote", "نيتروجين", "نِيتْرُوجِين", 1, "14", 7, "2 5"),
    (  8, "O", "Oxygen", "Oxygène", "أكسجين", "أُكْسِجِين", 1, "15.9", 8, "2 6"),
    (  9, "F", "Fluorine", "Fluor", "فلور", "فْلُور", 6, "18.9", 10, "2 7"),
    ( 10, "Ne", "Neon", "Néon", "نيون", "نِيُونْ", 2, "20.1", 10, "2 8"),
    ( 11, "Na", "Sodium", "Sodium", "صوديوم", "صُودْيُوم", 3, "22.9", 12, "2 8 1"),
    ( 12, "Mg", "Magnesium", "Magnésium", "مغنسيوم", "مَغْنِسْيُوم", 4, "24.3", 12, "2 8 2"),
    ( 13, "Al", "Aluminium", "Aluminium", "ألومنيوم", "أَلُومِنْيُوم", 7, "26.9", 14, "2 8 3"),
    ( 14, "Si", "Silicon", "Silicium", "سيليكون", "سِيلِيكُونْ", 5, "28.1", 14, "2 8 4"),
    ( 15, "P", "Phosphorus", "Phosphore", "فوسفور", "فُوسْفُور", 1, "30.9", 16, "2 8 5"),
    ( 16, "S", "Sulfur", "Soufre", "كبريت", "كِبْرِيت", 1, "32.1", 16, "2 8 6"),
    ( 17, "Cl", "Chlorine", "Chlore", "كلور", "كْلُور", 6, "35.5", 18, "2 8 7"),
    ( 18, "Ar", "Argon", "Argon", "أرغون", "أَرْغُونْ", 2, "39.9", 22, "2 8 8"),
    ( 19, "K", "Potassium", "Potassium", "بوتاسيوم", "بُوتَاسْيُوم", 3, "39.1", 20, "2 8 8 1"),
    ( 20, "Ca", "Calcium", "Calcium", "كالسيوم", "كَالِسْيُوم", 4, "40", 20, "2 8 8 2"),
    ( 21, "Sc", "Scandium", "Scandium", "سكانديوم", "سْكَانْدْيُوم", 8, "44.9", 24, "2 8 9 2"),
    ( 22, "Ti", "Titanium", "Titane", "تيتانيوم", "تِيتَانْيُوم", 8, "47.9", 26, "2 8 10 2"),
    ( 23, "V", "Vanadium", "Vanadium", "فاناديوم", "فَانَادْيُوم", 8, "50.9", 28, "2 8 11 2"),
    ( 24, "Cr", "Chromium", "Chrome", "كروم", "كْرُوم", 8, "51.9", 28, "2 8 13 1"),
    ( 25, "Mn", "Manganese", "Manganèse", "منغنيز", "مَنْغَنِيز", 8, "54.9", 30, "2 8 13 2"),
    ( 26, "Fe", "Iron", "Le fer", "حديد", "حَدِيد", 8, "55.8", 30, "2 8 14 2"),
    ( 27, "Co", "Cobalt", "Cobalt", "كوبالت", "كُوبَالْت", 8, "58.9", 32, "2 8 15 2"),
    ( 28, "Ni", "Nickel", "Nickel", "نيكل", "نِيكَل", 8, "58.7", 30, "2 8 16 2"),
    ( 29, "Cu", "Copper", "Cuivre", "نحاس", "نُحَاس", 8, "63.5", 34, "2 8 18 1"),
    ( 30, "Zn", "Zinc", "Zinc", "زنك", "زنك", 8, "65.4", 34, "2 8 18 2"),
    ( 31, "Ga", "Gallium", "Gallium", "غاليوم", "غَالْيُوم", 7, "69.7", 40, "2 8 18 3"),
    ( 32, "Ge", "Germanium", "Germanium", "جرمانيوم", "جِرْمَانْيُوم", 5, "72.6", 42, "2 8 18 4"),
    ( 33, "As", "Arsenic", "Arsenic", "زرنيخ", "زِرْنِيخ", 5, "74.9", 42, "2 8 18 5"),
    ( 34, "Se", "Selenium", "Sélénium", "سيلينيوم", "سِيلِينْيُوم", 1, "78.9", 46, "2 8 18 6"),
    ( 35, "Br", "Bromine", "Brome", "بروم", "بْرُوم", 6, "79.9", 44, "2 8 18 7"),
    ( 36, "Kr", "Krypton", "Krypton", "كريبتون", "كْرِيبْتُونْ", 2, "83.8", 48, "2 8 18 8"),
    ( 37, "Rb", "Rubidium", "Rubidium", "روبيديوم", "رُوبِيدْيُوم", 3, "85.5", 48, "2 8 18 8 1"),
    ( 38, "Sr", "Strontium", "Strontium", "سترونشيوم", "سْتْرُونْشْيُوم", 4, "87.6", 50, "2 8 18 8 2"),
    ( 39, "Y", "Yttrium", "Yttrium", "إتريوم", "إِتْرْيُوم", 8, "88.9", 50, "2 8 18 9 2"),
    ( 40, "Zr", "Zirconium", "Zirconium", "زركونيوم", "زِرْكُونْيُوم", 8, "91.2", 50, "2 8 18 10 2"),
    ( 41, "Nb", "Niobium", "Niobium", "نيوبيوم", "نِيُوبْيُوم", 8, "92.9", 52, "2 8 18 12 1"),
    ( 42, "Mo", "Molybdenum", "Molybdène", "موليبدنوم", "مُولِيبْدِنُوم", 8, "95.9", 56, "2 8 18 13 1"),
    ( 43, "Tc", "Technetium", "Technétium", "تكنيشيوم", "تِكْنِيشْيُوم", 8, "98", 55, "2 8 18 14 1"),
    ( 44, "Ru", "Ruthenium", "Ruthénium", "روثينيوم", "رُوثِينْيُوم", 8, "101.1", 58, "2 8 18 15 1"),
    ( 45, "Rh", "Rhodium", "Rhodium", "روديوم", "رُودْيُوم", 8, "102.9", 58, "2 8 18 16 1"),
    ( 46, "Pd", "Palladium", "Palladium", "بالاديوم", "بَالَادْيُوم", 8, "106.4", 60, "2 8 18 18"),
    ( 47, "Ag", "Silver", "argent", "فضة", "فضة", 8, "107.9", 60, "2 8 18 18 1"),
    ( 48, "Cd", "Cadmium", "Cadmium", "كادميوم", "كَادْمْيُوم", 8, "112.4", 66, "2 8 18 18 2"),
    ( 49, "In", "Indium", "Indium", "إنديوم", "إِنْدْيُوم", 7, "114.8", 66, "2 8 18 18 3"),
    ( 50, "Sn", "Tin", "Étain", "قصدير", "قَصْدِير", 7, "118.7", 70, "2 8 18 18 4"),
    ( 51, "Sb", "Antimony", "Antimoine", "إثمد", "إِثْمِد", 5, "121.8", 70, "2 8 18 18 5"),
    ( 52, "Te", "Tellurium", "Tellure", "تيلوريوم", "تِيلُورْيُوم", 5, "127.6", 78, "2 8 18 18 6"),
    ( 53, "I", "Iodine", "Iode", "يود", "يُود", 6, "126.9", 74, "2 8 18 18 7"),
    ( 54, "Xe", "Xenon", "Xénon", "زينون", "زِينُونْ", 2, "131.3", 78, "2 8 18 18 8"),
    ( 55, "Cs", "Caesium", "Césium", "سيزيوم", "سِيزْيُوم", 3, "132.9", 78, "2 8 18 18 8 1"),
    ( 56, "Ba", "Barium", "Baryum", "باريوم", "بَارْيُوم", 4, "137.3", 82, "2 8 18 18 8 2"),
    ( 57, "La", "Lanthanum", "Lanthane", "لانثانوم", "لَانْثَانُوم", 9, "138.9", 82, "2 8 18 18 9 2"),
    ( 58, "Ce", "Cerium", "Cérium", "سيريوم", "سِيرْيُوم", 9, "140.1", 82, "2 8 18 20 8 2"),
    ( 59, "Pr", "Praseodymium", "Praséodyme", "براسيوديميوم", "بْرَاسِيُودِيمْيُوم", 9, "140.9", 82, "2 8 18 21 8 2"),
    ( 60, "Nd", "Neodymium", "Néodyme", "نيوديميوم", "نِيُودِيمْيُوم", 9, "144.2", 82, "2 8 18 22 8 2"),
    ( 61, "Pm", "Promethium", "Prométhium", "بروميثيوم", "بْرُومِيثْيُوم", 9, "145", 84, "2 8 18 23 8 2"),
    ( 62, "Sm", "Samarium", "Samarium", "ساماريوم", "سَامَارْيُوم", 9, "150.4", 90, "2 8 18 24 8 2"),
    ( 63, "Eu", "Europium", "Europium", "يوروبيوم", "يُورُوبْيُوم", 9, "151.9", 90, "2 8 18 25 8 2"),
    ( 64, "Gd", "Gadolinium", "Gadolinium", "غادولينيوم", "غَادُولِينْيُوم", 9, "157.2", 94, "2 8 18 25 9 2"),
    ( 65, "Tb", "Terbium", "Terbium", "تيربيوم", "تِيرْبْيُوم", 9, "158.9", 94, "2 8 18 27 8 2"),
    ( 66, "Dy", "Dysprosium", "Dysprosium", "ديسبروسيوم", "دِيسْبْرُوسْيُوم", 9, "162.5", 98, "2 8 18 28 8 2"),
    ( 67, "Ho", "Holmium", "Holmium", "هولميوم", "هُولْمْيُوم", 9, "164.9", 98, "2 8 18 29 8 2"),
    ( 68, "Er", "Erbium", "Erbium", "إربيوم", "إِرْبْيُوم", 9, "167.3", 98, "2 8 18 30 8 2"),
    ( 69, "Tm", "Thulium", "Thulium", "ثوليوم", "ثُولْيُوم", 9, "168.9", 100, "2 8 18 31 8 2"),
    ( 70, "Yb", "Ytterbium", "Ytterbium", "إتيربيوم", "إِتِيرْبْيُوم", 9, "173.1", 104, "2 8 18 32 8 2"),
    ( 71, "Lu", "Lutetium", "Lutetium", "لوتيتيوم", "لُوتِيتْيُوم", 9, "174.9", 104, "2 8 18 32 9 2"),
    ( 72, "Hf", "Hafnium", "Hafnium", "هافنيوم", "هَافْنْيُوم", 8, "178.5", 108, "2 8 18 32 10 2"),
    ( 73, "Ta", "Tantalum", "Tantale", "تانتالوم", "تَانْتَالُوم", 8, "180.9", 108, "2 8 18 32 11 2"),
    ( 74, "W", "Tungsten", "Tungstène", "تنغستن", "تَنْغِسْتِن", 8, "183.8", 110, "2 8 18 32 12 2"),
    ( 75, "Re", "Rhenium", "Rhénium", "رينيوم", "رِينْيُوم", 8, "186.2", 112, "2 8 18 32 13 2"),
    ( 76, "Os", "Osmium", "Osmium", "أوزميوم", "أُوزْمْيُوم", 8, "190.2", 116, "2 8 18 32 14 2"),
    ( 77, "Ir", "Iridium", "Iridium", "إريديوم", "إِرِيدْيُوم", 8, "192.2", 116, "2 8 18 32 15 2"),
    ( 78, "Pt", "Platinum", "Platine", "بلاتين", "بْلَاتِين", 8, "195.1", 117, "2 8 18 32 17 1"),
    ( 79, "Au", "Gold", "Or", "ذهب", "ذَهَب", 8, "196.9", 118, "2 8 18 32 18 1"),
    ( 80, "Hg", "Mercury", "Mercure", "زئبق", "زِئْبَق", 8, "200.6", 122, "2 8 18 32 18 2"),
    ( 81, "Tl", "Thallium", "Thallium", "ثاليوم", "ثَالْيُوم", 7, "204.4", 124, "2 8 18 32 18 3"),
    ( 82, "Pb", "Lead", "Conduire", "رصاص", "رَصَاص", 7, "207.2", 126, "2 8 18 32 18 4"),
    ( 83, "Bi", "Bismuth", "Bismuth", "بزموت", "بِزْمُوت", 7, "208.9", 126, "2 8 18 32 18 5"),
    ( 84, "Po", "Polonium", "Polonium", "بولونيوم", "بُولُونْيُوم", 5, "210", 125, "2 8 18 32 18 6"),
    ( 85, "At", "Astatine", "Astatine", "أستاتين", "أَسْتَاتِين", 6, "210", 125, "2 8 18 32 18 7"),
    ( 86, "Rn", "Radon", "Radon", "رادون", "رَادُونْ", 2, "222", 136, "2 8 18 32 18 8"),
    ( 87, "Fr", "Francium", "Francium", "فرانسيوم", "فْرَانْسْيُوم", 3, "223", 136, "2 8 18 32 18 8 1"),
    ( 88, "Ra", "Radium", "Radium", "راديوم", "رَادْيُوم", 4, "226", 138, "2 8 18 32 18 8 2"),
    ( 89, "Ac", "Actinium", "Actinium", "أكتينيوم", "أَكْتِينْيُوم", 10, "227", 138, "2 8 18 32 18 9 2"),
    ( 90, "Th", "Thorium", "Thorium", "ثوريوم", "ثُورْيُوم", 10, "232", 142, "2 8 18 32 18 10 2"),
    ( 91, "Pa", "Protactinium", "Protactinium", "بروتكتينيوم", "بْرُوتَكْتِينْيُوم", 10, "231", 140, "2 8 18 32 20 9 2"),
    ( 92, "U", "Uranium", "Uranium", "يورانيوم", "يُورَانْيُوم", 10, "238", 146, "2 8 18 32 21 9 2"),
    ( 93, "Np", "Neptunium", "Neptunium", "نبتونيوم", "نِبْتُونْيُوم", 10, "237", 144, "2 8 18 32 23 8 2"),
    ( 94, "Pu", "Plutonium", "Plutonium", "بلوتونيوم", "بْلُوتُونْيُوم", 10, "244", 150, "2 8 18 32 24 8 2"),
    ( 95, "Am", "Americium", "Américium", "أمريكيوم", "أَمِرِيكْيُوم", 10, "243", 148, "2 8 18 32 25 8 2"),
    ( 96, "Cm", "Curium", "Curium", "كوريوم", "كُورْيُوم", 10, "247", 151, "2 8 18 32 25 9 2"),
    ( 97, "Bk", "Berkelium", "Berkelium", "بركليوم", "بِرْكِلْيُوم", 10, "247", 150, "2 8 18 32 27 8 2"),
    ( 98, "Cf", "Californium", "Californium", "كاليفورنيوم", "كَالِيفُورْنْيُوم", 10, "251", 153, "2 8 18 32 28 8 2"),
    ( 99, "Es", "Einsteinium", "Einsteinium", "أينشتاينيوم", "أَيْنْشْتَايْنْيُوم", 10, "252", 153, "2 8 18 32 29 8 2"),
    (100, "Fm", "Fermium", "Fermium", "فرميوم", "فِرْمْيُوم", 10, "257", 157, "2 8 18 32 30 8 2"),
    (101, "Md", "Mendelevium", "Mendelevium", "مندليفيوم", "مِنْدِلِيفْيُوم", 10, "258", 157, "2 8 18 32 31 8 2"),
    (102, "No", "Nobelium", "Nobelium", "نوبليوم", "نُوبِلْيُوم", 10, "259", 157, "2 8 18 32 32 8 2"),
    (103, "Lr", "Lawrencium", "Lawrencium", "لورنسيوم", "لُورَنْسْيُوم", 10, "262", 159, "2 8 18 32 32 9 2"),
    (104, "Rf", "Rutherfordium", "Rutherfordium", "رذرفورديوم", "رَذَرْفُورْدْيُوم", 8, "261", 163, "2 8 18 32 32 10 2"),
    (105, "Db", "Dubnium", "Dubnium", "دوبنيوم", "دُوبْنْيُوم", 8, "262", 163, "2 8 18 32 32 11 2"),
    (106, "Sg", "Seaborgium", "Seaborgium", "سيبورجيوم", "سِيبُورْجْيُوم", 8, "266", 165, "2 8 18 32 32 12 2"),
    (107, "Bh", "Bohrium", "Bohrium", "بوريوم", "بُورْيُوم", 8, "264", 163, "2 8 18 32 32 13 2"),
    (108, "Hs", "Hassium", "Hassium", "هاسيوم", "هَاسْيُوم", 8, "267", 161, "2 8 18 32 32 14 2"),
    (109, "Mt", "Meitnerium", "Meitnerium", "مايتنريوم", "مَايْتْنِرْيُوم", 8, "268", 169, "2 8 18 32 32 15 2"),
    (110, "Ds", "Darmstadtium", "Darmstadtium", "دارمشتاتيوم", "دَارْمْشْتَاتْيُوم", 8, "271", 171, "2 8 18 32 32 17 1"),
    (111, "Rg", "Roentgenium", "Roentgenium", "رونتجينيوم", "رُونْتْجِينْيُوم", 8, "272", 170, "2 8 18 32 32 17 2"),
    (112, "Cn", "Copernicium", "Copernicium", "كوبرنيسيوم", "كُوبَرْنِيسْيُوم", 8, "285", 173, "2 8 18 32 32 18 2"),
    (113, "Nh", "Nihonium", "Nihonium", "نيهونيوم", "نِيهُونْيُوم", 7, "284", 173, "2 8 18 32 32 18 3"),
    (114, "Fl", "Flerovium", "Flerovium", "فليروفيوم", "فْلِيرُوفْيُوم", 7, "289", 175, "2 8 18 32 32 18 4"),
    (115, "Mc", "Moscovium", "Moscovium", "موسكوفيوم", "مُوسْكُوفْيُوم", 7, "288", 174, "2 8 18 32 32 18 5"),
    (116, "Lv", "Livermorium", "Livermorium", "ليفرموريوم", "لِيفَرْمُورْيُوم", 7, "292", 177, "2 8 18 32 32 18 6"),
    (117, "Ts", "Tennessine", "Tennessine", "تينيسين", "تِينِيسِين", 7, "295", 177, "2 8 18 32 32 18 7"),
    (118, "Og", "Oganesson", "Oganesson", "أوغانيسون", "أُوغَانِيسُونْ", 2, "294", 176, "2 8 18 32 32 18 8"),
]

# Category k (1..10): Arabic as spoken, English, French.
CATEGORIES = [
    ("اللَّافِلِزَّات", "Diatomic nonmetal", "Nonmétal diatomique"),
    ("الغازات النبيلة", "Noble gas", "Gaz rare"),
    ("الفِلِزَّات القلوية", "Alkali metal", "Alkali metal"),
    ("الفِلِزَّات القلوية الترابية", "Alkaline earth metal", "Métal alcalino-terreux"),
    ("أَشْبَاهُ الفِلِزَّات", "Metalloid", "Métalloïde"),
    ("الهالوجينات", "Halogens", "Halogens"),
    ("الفِلِزَّات الضعيفة", "Post-transition metal", "Métaux post-transition"),
    ("الفِلِزَّات الانتقالية", "Transition metal", "Métal de transition"),
    ("اللانثينيدات", "Lanthanides", "Lanthanides"),
    ("الأَكْتِينِيدَات", "Actinides", "Actinides"),
]

# Connecting phrases Wor001..Wor011. The narration plays, in order:
#   Wor001 name Wor002 symbol Wor003 category Wor004 weight Wor005 Wor006
#   neutrons Wor007 protons Wor008 electrons Wor009 Wor010 shell1..shell7
# and Wor011 between the whole and the decimal part of a number.
PHRASES = {
    "ar": [
        "العُنْصُرُ",
        "رَمْزُهُ",
        "وَيَنْتَمِي إِلَى مَجْمُوعَةِ",
        "وَوَزْنُهُ الذَّرِّيُّ",
        "وَحْدَةَ كُتْلَةٍ ذَرِّيَّة",
        "وَعَدَدُ النُّيُوتْرُونَاتِ فِيهِ",
        "وَعَدَدُ البُرُوتُونَاتِ",
        "وَعَدَدُ الإِلِكْتْرُونَاتِ",
        "وَتَتَوَزَّعُ إِلِكْتْرُونَاتُهُ عَلَى مُسْتَوَيَاتِ الطَّاقَةِ",
        "مِنَ المُسْتَوَى الأَوَّلِ إِلَى السَّابِعِ كَمَا يَلِي",
        "فَاصِلَة",
    ],
    "en": [
        "The element",
        "Its symbol is",
        "Its category is",
        "Its atomic weight is",
        "in atomic mass units.",
        "The number of neutrons is",
        "the number of protons is",
        "and the number of electrons is",
        "Its electrons are arranged in shells.",
        "From the first shell to the seventh, they hold",
        "point",
    ],
    "fr": [
        "L'élément",
        "a pour symbole",
        "Il appartient à la catégorie",
        "Sa masse atomique est de",
        "en unités de masse atomique.",
        "Le nombre de neutrons est de",
        "le nombre de protons est de",
        "et le nombre d'électrons est de",
        "Ses électrons sont répartis sur des couches.",
        "De la première à la septième couche, elles contiennent",
        "virgule",
    ],
}

# Arabic names of the Latin letters, as a teacher spells a symbol aloud.
AR_LETTERS = {
    "A": "أَيْه", "B": "بِي", "C": "سِي", "D": "دِي", "E": "إِي", "F": "إِف",
    "G": "جِي", "H": "إِتْش", "I": "آي", "J": "جِيه", "K": "كِيه", "L": "إِل",
    "M": "إِم", "N": "إِن", "O": "أُو", "P": "بِي", "Q": "كْيُو", "R": "آر",
    "S": "إِس", "T": "تِي", "U": "يُو", "V": "فِي", "W": "دَبْلْيُو", "X": "إِكْس",
    "Y": "وَاي", "Z": "زِد",
}


def spell_symbol(symbol, lang):
    letters = symbol.upper()
    if lang == "ar":
        return " ".join(AR_LETTERS[c] for c in letters)
    if lang == "en":
        # Commas keep a leading "A" from being read as the article.
        return ", ".join(letters)
    # French: a lone "Y" after another letter would be read "i".
    return ", ".join("i grec" if c == "Y" else c for c in letters)


# ---- numbers ---------------------------------------------------------------

AR_UNITS = ["صِفْر", "وَاحِد", "اِثْنَان", "ثَلَاثَة", "أَرْبَعَة", "خَمْسَة",
            "سِتَّةَ", "سَبْعَة", "ثَمَانِيَة", "تِسْعَة"]
# The unit before "عَشَرَ" (13..19) takes a fatha on its last letter.
AR_TEEN_UNITS = ["", "", "", "ثَلَاثَةَ", "أَرْبَعَةَ", "خَمْسَةَ", "سِتَّةَ",
                 "سَبْعَةَ", "ثَمَانِيَةَ", "تِسْعَةَ"]
# "سِتُون" without the shadda: with it espeak-ng inserts a vowel.
AR_TENS = ["", "", "عِشْرُون", "ثَلَاثُون", "أَرْبَعُون", "خَمْسُون", "سِتُون",
           "سَبْعُون", "ثَمَانُون", "تِسْعُون"]


def ar_number(n):
    if n < 10:
        return AR_UNITS[n]
    if n == 10:
        return "عَشَرَة"
    if n == 11:
        return "أَحَدَ عَشَرَ"
    if n == 12:
        return "اِثْنَا عَشَرَ"
    if n < 20:
        return AR_TEEN_UNITS[n % 10] + " عَشَرَ"
    tens, unit = divmod(n, 10)
    if unit == 0:
        return AR_TENS[tens]
    # Arabic says the unit first: "three and sixty".
    return AR_UNITS[unit] + " وَ" + AR_TENS[tens]


EN_SMALL = ["zero", "one", "two", "three", "four", "five", "six", "seven",
            "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen",
            "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"]
EN_TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy",
           "eighty", "ninety"]


def en_number(n):
    if n < 20:
        return EN_SMALL[n]
    tens, unit = divmod(n, 10)
    return EN_TENS[tens] + ("-" + EN_SMALL[unit] if unit else "")


FR_SMALL = ["zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept",
            "huit", "neuf", "dix", "onze", "douze", "treize", "quatorze",
            "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"]
FR_TENS = ["", "", "vingt", "trente", "quarante", "cinquante", "soixante"]


def fr_number(n):
    if n < 20:
        return FR_SMALL[n]
    if n < 70:
        tens, unit = divmod(n, 10)
        if unit == 0:
            return FR_TENS[tens]
        if unit == 1:
            return FR_TENS[tens] + " et un"
        return FR_TENS[tens] + "-" + FR_SMALL[unit]
    if n < 80:
        rest = n - 60
        return "soixante et onze" if rest == 11 else "soixante-" + FR_SMALL[rest]
    if n == 80:
        return "quatre-vingts"
    return "quatre-vingt-" + FR_SMALL[n - 80]


NUMBER_WORDS = {"ar": ar_number, "en": en_number, "fr": fr_number}
HUNDREDS = {
    "ar": ("مِئَة", "مِئَتَان"),
    "en": ("one hundred", "two hundred"),
    "fr": ("cent", "deux cents"),
}


def remainder_after_hundred(digit, lang):
    """Numbers/00..09: what follows a hundreds clip, so "100, 07" reads as
    one number. "00" says nothing: the hundreds clip already said it all."""
    if digit == 0:
        return PAUSE
    if lang == "ar":
        unit = AR_UNITS[digit]
        # The hamza of "اِثْنَان" is dropped after "و".
        if unit.startswith("اِ"):
            unit = "ا" + unit[2:]
        return "وَ" + unit
    if lang == "en":
        return "and " + EN_SMALL[digit]
    return FR_SMALL[digit]


def number_clips(lang):
    clips = [(f"Numbers/{n}", NUMBER_WORDS[lang](n)) for n in range(100)]
    clips.append(("Numbers/100", HUNDREDS[lang][0]))
    clips.append(("Numbers/200", HUNDREDS[lang][1]))
    clips += [(f"Numbers/0{d}", remainder_after_hundred(d, lang)) for d in range(10)]
    return clips


def split_number(text):
    """The number clips that speak `text`, in the order the narration plays
    them: "107.9" -> 100, 07, Wor011, 9."""
    whole, _, decimal = text.partition(".")
    parts = hundreds(whole)
    if decimal:
        parts += ["Words/Wor011"] + hundreds(decimal)
    return parts


def hundreds(digits):
    if int(digits) >= 100 and digits[0] in "12":
        return ["Numbers/" + digits[0] + "00", "Numbers/" + digits[1:]]
    return ["Numbers/" + digits]


# ---- files -----------------------------------------------------------------

def element_fields(row):
    z, symbol, en, fr, ar, ar_spoken, cat, weight, neutrons, shells = row
    shell_list = shells.split() + ["0"] * (7 - len(shells.split()))
    return z, symbol, en, fr, ar_spoken, cat, weight, str(neutrons), shell_list


def english_whole(row, texts):
    """The one-clip English narration of an element: the same words the
    multi-clip narration plays, in its order, as one sentence."""
    z, symbol, en, _, _, cat, weight, neutrons, shells = element_fields(row)
    def num(text):
        spoken = (texts[p] for p in split_number(text))
        return " ".join(s for s in spoken if s != PAUSE)
    w = texts
    shells_spoken = ", ".join(texts["Numbers/" + s] for s in shells)
    return (f"{w['Words/Wor001']} {en}. {w['Words/Wor002']} {spell_symbol(symbol, 'en')}. "
            f"{w['Words/Wor003']} {w['Types/Typ%03d' % cat]}. "
            f"{w['Words/Wor004']} {num(weight)} {w['Words/Wor005']} "
            f"{w['Words/Wor006']} {num(neutrons)}, {w['Words/Wor007']} {num(str(z))}, "
            f"{w['Words/Wor008']} {num(str(z))}. {w['Words/Wor009']} "
            f"{w['Words/Wor010']} {shells_spoken}.")


def language_clips(lang):
    index = int(LANGUAGES[lang]["clips"])
    clips = [(f"Words/Wor{i + 1:03d}", p) for i, p in enumerate(PHRASES[lang])]
    for row in ELEMENTS:
        z, symbol, en, fr, ar_spoken = row[0], row[1], row[2], row[3], row[5]
        name = {"ar": ar_spoken, "en": en, "fr": fr}[lang]
        clips.append((f"longName/Lname{z}", name))
        clips.append((f"shortName/Sname{z}", spell_symbol(symbol, lang)))
    for k, names in enumerate(CATEGORIES, start=1):
        clips.append((f"Types/Typ{k:03d}", names[index]))
    clips += number_clips(lang)
    return [(f"sounds/{index}/{path}", text) for path, text in clips]


def check_tables():
    for row in ELEMENTS:
        z, _, _, _, ar, ar_spoken, cat, _, neutrons, shells = row
        bare = "".join(c for c in ar_spoken if not unicodedata.combining(c))
        assert bare == ar, f"element {z}: vowelled name {ar_spoken} is not {ar}"
        counts = [int(s) for s in shells.split()]
        assert sum(counts) == z, f"element {z}: shells add up to {sum(counts)}"
        assert 1 <= cat <= 10 and neutrons >= 0
    assert [r[0] for r in ELEMENTS] == list(range(1, 119))


def write_tsv(name, voice, lines):
    path = os.path.join(OUT_DIR, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# voice={voice}\n")
        f.write("# Made by tools/make_narration_texts.py: <clip path>\\t<text>; "
                f"{PAUSE} is a short silence.\n")
        for clip, text in lines:
            assert "\t" not in text and "\n" not in text and text.strip(), clip
            f.write(f"{clip}\t{text}\n")
    print(f"{path}: {len(lines)} clips")


def main():
    check_tables()
    os.makedirs(OUT_DIR, exist_ok=True)
    ar = language_clips("ar")
    en = language_clips("en")
    fr = language_clips("fr")

    en_texts = {path[len("sounds/1/"):]: text for path, text in en}
    en += [(f"sounds/1/{row[0]}", english_whole(row, en_texts)) for row in ELEMENTS]

    # The player's built-in test playlist: hydrogen's opening in Arabic.
    ar_texts = {path[len("sounds/0/"):]: text for path, text in ar}
    test = [(f"sounds/JustTestSound/{name}", ar_texts[source]) for name, source in [
        ("Wor001", "Words/Wor001"), ("Lname1", "longName/Lname1"),
        ("Wor002", "Words/Wor002"), ("Sname1", "shortName/Sname1"),
        ("Wor003", "Words/Wor003"), ("Typ001", "Types/Typ001"),
        ("Wor004", "Words/Wor004"), ("1", "Numbers/1"), ("0", "Numbers/0")]]

    write_tsv("clips_ar.tsv", "ar", ar + test)
    write_tsv("clips_en.tsv", "en", en)
    write_tsv("clips_fr.tsv", "fr", fr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
