#include "tools/solvers/cable_tables.h"

#include <cmath>
#include <limits>

namespace fl {

namespace {
constexpr double NA = std::numeric_limits<double>::quiet_NaN();
}

const std::vector<double>& cableSections()
{
    static const std::vector<double> sections{1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300};
    return sections;
}

// Tabel 13.
const std::vector<double> copperResistance{12.1,  7.41,  4.61,  3.08,  1.83,  1.15,   0.727,  0.525,
                                           0.388, 0.269, 0.194, 0.155, 0.126, 0.1017, 0.0787, NA};
const std::vector<double> aluminiumResistance{NA,    NA,    NA,    NA,    NA,    1.91,  1.2,   0.868,
                                              0.641, 0.444, 0.321, 0.254, 0.207, 0.166, 0.127, 0.103};

// Tabel 16/17.
const std::vector<CableType>& cableTypes()
{
    static const std::vector<CableType> types{
        {"pvik3",
         "PVIK / PVIKL / PVIKS / NOIK / NOIKL / NOBH – 3-leder",
         {0.108, 0.099, 0.096, 0.092, 0.091, 0.086, 0.085, 0.073, 0.073, 0.072, 0.07, 0.07, 0.07, 0.07, 0.07, NA}},
        {"pvik4",
         "PVIK / PVIKL / PVIKS / NOIK / NOIKL / NOBH / NOBH-CU-S – 4-leder",
         {0.115, 0.107, 0.103, 0.1, 0.099, 0.093, 0.092, 0.08, 0.08, 0.079, 0.077, 0.077, 0.077, 0.077, 0.077, NA}},
        {"pvik5",
         "PVIK / PVIKL / PVIKS / NOIK / NOIKL / NOBH – 5-leder",
         {0.128, 0.12, 0.117, 0.113, 0.112, 0.107, 0.106, 0.094, NA, NA, NA, NA, NA, NA, NA, NA}},
        {"noikal4",
         "NOIK-AL-M / -S, NOBH-AL-M / -S, PEX-M-AL – 4-leder",
         {NA, NA, NA, NA, NA, 0.091, 0.084, 0.082, 0.081, 0.08, 0.078, 0.077, 0.078, 0.078, 0.077, 0.077}},
        {"noikal5", "NOIK-AL-M – 5-leder", {NA, NA, NA, NA, NA, 0.105, 0.098, NA, NA, NA, NA, NA, NA, NA, NA, NA}},
        {"nosp3",
         "NOSP-CU / NOPBH-CU / NOSP-AL / NOPBH-AL – 3-leder",
         {NA, 0.099, 0.096, 0.093, 0.091, 0.086, 0.077, 0.07, 0.074, 0.073, 0.071, 0.07, 0.071, 0.071, 0.07, NA}},
        {"nosp4",
         "NOSP-CU / NOPBH-CU / NOSP-AL / NOPBH-AL – 4-leder",
         {NA, NA, NA, NA, NA, NA, NA, NA, 0.08, 0.079, 0.077, 0.077, 0.077, 0.077, 0.077, NA}},
        {"noak3",
         "NOAK / NOABH (armeret) – 3-leder",
         {0.135, 0.124, 0.12, 0.116, 0.114, 0.107, 0.106, 0.091, 0.091, 0.09, 0.088, 0.087, 0.088, 0.087, 0.087, NA}},
        {"noak4",
         "NOAK / NOABH / NOAK-CU-S / NOABH-CU-S (armeret) – 4-leder",
         {0.144, 0.133, 0.129, 0.125, 0.123, 0.116, 0.115, 0.101, 0.1, 0.099, 0.097, 0.096, 0.097, 0.096, 0.096, NA}},
        {"noak5",
         "NOAK / NOABH (armeret) – 5-leder",
         {0.16, 0.15, 0.146, 0.142, 0.14, 0.133, 0.132, 0.117, NA, NA, NA, NA, NA, NA, NA, NA}},
    };
    return types;
}

int sectionIndex(double section)
{
    const auto& sections = cableSections();
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (std::fabs(sections[i] - section) < 1e-9) return static_cast<int>(i);
    return -1;
}

double conductorR(bool aluminium, double section)
{
    const int i = sectionIndex(section);
    if (i < 0) return NA;
    return (aluminium ? aluminiumResistance : copperResistance)[static_cast<std::size_t>(i)];
}

double cableX(const std::string& typeId, double section)
{
    const int i = sectionIndex(section);
    if (i < 0) return NA;
    for (const auto& type : cableTypes())
        if (type.id == typeId) return type.reactance[static_cast<std::size_t>(i)];
    return NA;
}

}  // namespace fl
