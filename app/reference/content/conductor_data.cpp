/*
 * Holds the fuse and conductor colours as constant tables, joined by Danish colour names: a fuse
 * or conductor row gives a name, and colourHex turns it into a colour value where one exists. The
 * tables are filled during program start-up, so initialisers of globals in other source files
 * cannot rely on finding them ready.
 */
#include "reference/content/conductor_colours.h"

namespace fl {

// Ascending by rated current, which is the unique column; "sort" occurs at 13 and 35. "rosa",
// "rød" and "kobber" have no entry in colourHex, so a swatch for them is grey.
const std::vector<FuseColour> dFuseColours = {
    {2, "rosa"}, {4, "brun"}, {6, "grøn"},  {10, "rød"},  {13, "sort"},   {16, "grå"},
    {20, "blå"}, {25, "gul"}, {35, "sort"}, {50, "hvid"}, {63, "kobber"},
};

// The two numbers are the limits of the instantaneous trip as multiples of the rated current. The
// last field repeats the upper limit as text and has to be changed together with it. A 16 A fuse
// of type C trips at 16 · 10 = 160 A at the latest.
const std::vector<FuseCharacteristic> fuseCharacteristics = {
    {"B", 3, 5, "Boliger og kontorer: lys og stikkontakter, kabler uden store startstrømme.", "5"},
    {"C", 5, 10, "Belastninger med startstrøm: motorer, lysstofrør, mange LED-drivere, pumper.", "10"},
    {"D", 10, 20, "Meget store startstrømme: transformere, svejsemaskiner, store motorer – kræver lav sløjfeimpedans.",
     "20"},
};

// The third field is the key for the swatch, the fourth the text for the reader. They differ for
// N, where "blå" finds the colour and "lyseblå" is shown. "gy" and "pen" are not in colourHex;
// they stand for green and yellow stripes. Tests index into this table, so the order counts.
const std::vector<ConductorInfo> conductorCodes = {
    {"L1", "Fase 1", "brun", "brun"},
    {"L2", "Fase 2", "sort", "sort"},
    {"L3", "Fase 3", "grå", "grå"},
    {"N", "Nul (nulleder)", "blå", "lyseblå"},
    {"PE", "Beskyttelsesleder (jord)", "gy", "grøn-gul"},
    {"PEN", "Nul og beskyttelsesleder i én leder", "pen",
     "grøn-gul med lyseblå mærkning i enderne (eller lyseblå med grøn-gul mærkning i enderne)"},
};

// Looked up by exact name, so spelling and the letters å and ø must match the keys in the tables
// above. A missing name makes at() throw and makes powerColourSwatch fall back to grey. The
// stripes use the same values as "grøn" and "gul".
const std::map<std::string, std::string> colourHex = {
    {"blå", "#4fa3e0"},  {"brun", "#8b4513"},   {"grå", "#9e9e9e"},    {"grøn", "#2e9d3a"}, {"gul", "#f2d21b"},
    {"hvid", "#f3f3f3"}, {"netblå", "#2f6fd6"}, {"orange", "#f08a24"}, {"sort", "#1d1d1d"},
};

}  // namespace fl
