/*
 * Holds the constant Danish texts that explain IP codes: two digit lists searched row by row, a
 * letter map read by key, and a list of common codes with their uses. The digit and letter texts
 * are joined into HTML unescaped, so a "<" or "&" in them would act as markup. A digit without a
 * row is shown as not specified, while a letter without one makes the HTML builder throw.
 */
#include "reference/content/ip_codes.h"

namespace fl {

// "X" has no row; the lookup falls through to its own text for it.
const std::vector<IpDigit> ipFirstDigits = {
    {"0", "Ingen beskyttelse", ""},
    {"1", "Faste genstande over 50 mm", "fx en hånd – beskytter mod berøring med håndryggen"},
    {"2", "Faste genstande over 12,5 mm", "fx en finger"},
    {"3", "Faste genstande over 2,5 mm", "fx værktøj og tykke ledninger"},
    {"4", "Faste genstande over 1 mm", "fx tynde ledninger, tråd og små skruer"},
    {"5", "Støvbeskyttet", "lidt støv kan komme ind, men ikke nok til at skade"},
    {"6", "Støvtæt", "intet støv kommer ind"},
};

// An empty third text, as for 2, 3 and 4, drops the example line from the cell.
const std::vector<IpDigit> ipSecondDigits = {
    {"0", "Ingen beskyttelse", ""},
    {"1", "Lodret faldende vanddråber", "fx kondensvand, der drypper"},
    {"2", "Vanddråber, når den hælder op til 15°", ""},
    {"3", "Regn – vandsprøjt op til 60° fra lodret", ""},
    {"4", "Vandstænk fra alle retninger", ""},
    {"5", "Vandstråler fra alle retninger", "fx fra en haveslange"},
    {"6", "Kraftige vandstråler", "fx spuling eller bølger"},
    {"7", "Kortvarig nedsænkning", "op til 1 m vand i 30 minutter"},
    {"8", "Vedvarende nedsænkning", "dybere end 1 m – som producenten angiver"},
    {"9", "Højtryks- og damprensning", "varmt vand under højt tryk tæt på"},
};

// One map serves both letter positions: A to D come first in a code, H, M, S and W after them.
const std::map<std::string, std::string> ipLetters = {
    {"A", "Beskyttet mod berøring med håndryggen"},
    {"B", "Beskyttet mod berøring med en finger"},
    {"C", "Beskyttet mod berøring med værktøj"},
    {"D", "Beskyttet mod berøring med en tråd"},
    {"H", "Højspændingsmateriel"},
    {"M", "Vandprøvet, mens bevægelige dele kørte"},
    {"S", "Vandprøvet, mens bevægelige dele stod stille"},
    {"W", "Beregnet til bestemte vejrforhold"},
};

// Each code text must be readable by parseIpCode; a "/" in it gives two codes.
const std::vector<std::pair<std::string, std::string>> ipCommonCodes = {
    {"IP20", "Indendørs i tørre rum – fx stikkontakter, afbrydere og tavler i en bolig"},
    {"IP44", "Udendørs i læ og i badeværelser (zone 1 og 2)"},
    {"IP54 / IP55", "Udendørs, værksteder, landbrug og fugtige rum"},
    {"IP65 / IP66", "Hvor der spules med vand, eller hvor der er meget støv"},
    {"IP67 / IP68", "Udstyr der kan komme under vand – fx i jorden eller ved bassiner"},
};

}  // namespace fl
