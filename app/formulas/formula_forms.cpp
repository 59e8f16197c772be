// Stored rearrangements (each the main form solved for its symbol) and search words,
// one row per formula in build order. The engine isolates by itself where it can and
// falls back on these where a quantity occurs more than once in the main form.

#include "formulas/formula_tables.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fl::tables {

namespace {

// Text only: the table is constant data, with no code to build it.
struct FormText {
    const char* symbol;
    const char* expression;
};

struct FormsText {
    const char* id;
    std::initializer_list<FormText> stored;
    const char* keywords;
};

const FormsText formsTable[] = {
    {"ohm", {{"I", "U/R"}, {"R", "U/I"}}, "spænding strøm modstand ohm"},                          // 1
    {"power", {{"I", "P/U"}, {"U", "P/I"}}, "effekt watt"},                                        // 2
    {"powerR", {{"I", "sqrt(P/R)"}, {"R", "P/I**2"}}, "effekt I2R"},                               // 3
    {"powerU", {{"U", "sqrt(P*R)"}, {"R", "U**2/P"}}, "effekt U2/R"},                              // 4
    {"par2", {{"R1", "1/(1/Rt-1/R2)"}, {"R2", "1/(1/Rt-1/R1)"}}, "parallelforbindelse modstand"},  // 5
    {"formod",
     {{"U", "UV+RF*UV/RV"}, {"UV", "U*RV/(RV+RF)"}, {"RV", "RF*UV/(U-UV)"}},
     "formodstand voltmeter måleområde"},                                                                      // 6
    {"shunt", {{"I", "IA+UA/Rsh"}, {"IA", "I-UA/Rsh"}, {"UA", "Rsh*(I-IA)"}}, "shuntmodstand amperemeter"},    // 7
    {"wire", {{"l", "RL*q/rho"}, {"q", "rho*l/RL"}, {"rho", "RL*q/l"}}, "ledningsmodstand kabel rho kobber"},  // 8
    {"qd", {{"d", "sqrt(4*q/PI)"}}, "tværsnit diameter areal kabel"},                                          // 9
    {"vd1", {{"I", "dU/RL"}, {"RL", "dU/I"}}, "spændingsfald ledning"},                                        // 10
    {"vd2", {{"U", "UB+dU"}, {"UB", "U-dU"}}, "spændingsfald belastning"},                                     // 11
    {"vd3", {{"dU", "dUp*U/100"}, {"U", "dU*100/dUp"}}, "spændingsfald procent 4%"},                           // 12
    {"batt",
     {{"E", "I*(RI+Ry)"}, {"RI", "E/I-Ry"}, {"Ry", "E/I-RI"}},
     "elektromotorisk kraft emk batteri indre modstand"},                                 // 13
    {"battE", {{"Uy", "E-UI"}, {"UI", "E-Uy"}}, "elektromotorisk kraft klemmespænding"},  // 14
    {"ik", {{"E", "Ik*RI"}, {"RI", "E/Ik"}}, "kortslutningsstrøm batteri"},               // 15
    {"cells",
     {{"n", "I*Ry/(E-I*RI)"}, {"E", "I*(n*RI+Ry)/n"}, {"RI", "(n*E/I-Ry)/n"}, {"Ry", "n*E/I-n*RI"}},
     "batteri elementer celler serie"},  // 16
    {"trU",
     {{"U2", "U1*N2/N1"}, {"N1", "N2*U1/U2"}, {"N2", "N1*U2/U1"}},
     "transformer omsætningsforhold viklinger"},                                                         // 17
    {"trI", {{"I2", "I1*U1/U2"}, {"U1", "U2*I2/I1"}, {"U2", "U1*I1/I2"}}, "transformer strøm"},          // 18
    {"trR", {{"U1", "u*U2"}, {"U2", "U1/u"}}, "transformer omsætningsforhold u"},                        // 19
    {"S", {{"U", "S/I"}, {"I", "S/U"}}, "tilsyneladende effekt VA transformer størrelse"},               // 20
    {"eff", {{"Umax", "Ueff*sqrt(2)"}}, "vekselspænding effektivværdi effektværdi max peak"},            // 21
    {"XL", {{"L", "XL/(2*PI*f)"}, {"f", "XL/(2*PI*L)"}}, "spole induktiv reaktans henry"},               // 22
    {"XC", {{"C", "1/(2*PI*f*XC)"}, {"f", "1/(2*PI*C*XC)"}}, "kondensator kapacitiv reaktans farad"},    // 23
    {"ZRL", {{"R", "sqrt(Z**2-XL**2)"}, {"XL", "sqrt(Z**2-R**2)"}}, "impedans modstandstrekant spole"},  // 24
    {"ZRC", {{"R", "sqrt(Z**2-XC**2)"}, {"XC", "sqrt(Z**2-R**2)"}}, "impedans kondensator"},             // 25
    {"ZRLC", {{"R", "sqrt(Z**2-(XC-XL)**2)"}}, "impedans rlc modstandstrekant"},                         // 26
    {"Zcoil",
     {{"XL", "sqrt(Z**2-(R+RL)**2)"}, {"R", "sqrt(Z**2-XL**2)-RL"}, {"RL", "sqrt(Z**2-XL**2)-R"}},
     "impedans blandede spole ohmsk"},                                                                            // 27
    {"URL", {{"UR", "sqrt(U**2-UL**2)"}, {"UL", "sqrt(U**2-UR**2)"}}, "spændingstrekant spole"},                  // 28
    {"URC", {{"UR", "sqrt(U**2-UC**2)"}, {"UC", "sqrt(U**2-UR**2)"}}, "spændingstrekant kondensator"},            // 29
    {"URLC", {{"UR", "sqrt(U**2-(UC-UL)**2)"}}, "spændingstrekant rlc"},                                          // 30
    {"ULX", {{"XL", "UL/I"}, {"I", "UL/XL"}}, "spole spænding reaktans"},                                         // 31
    {"UCX", {{"XC", "UC/I"}, {"I", "UC/XC"}}, "kondensator spænding reaktans"},                                   // 32
    {"cosZ", {{"R", "cosphi*Z"}, {"Z", "R/cosphi"}}, "cos phi effektfaktor modstandstrekant"},                    // 33
    {"cosU", {{"UR", "cosphi*U"}, {"U", "UR/cosphi"}}, "cos phi spændingstrekant"},                               // 34
    {"cosP", {{"P", "cosphi*S"}, {"S", "P/cosphi"}}, "cos phi effekttrekant"},                                    // 35
    {"phi", {{"cosphi", "cos(phi)"}}, "vinkel faseforskydning phi"},                                              // 36
    {"Pac", {{"U", "P/(I*cosphi)"}, {"I", "P/(U*cosphi)"}, {"cosphi", "P/(U*I)"}}, "effekt watt vekselstrøm"},    // 37
    {"Qac", {{"U", "Q/(I*sin(phi))"}, {"I", "Q/(U*sin(phi))"}, {"phi", "asin(Q/(U*I))"}}, "reaktiv effekt var"},  // 38
    {"SPQ", {{"P", "sqrt(S**2-Q**2)"}, {"Q", "sqrt(S**2-P**2)"}}, "effekttrekant"},                               // 39
    {"QX", {{"U", "sqrt(Q*X)"}, {"X", "U**2/Q"}}, "reaktiv effekt spole kondensator"},                            // 40
    {"QUI", {{"UL", "Q/I"}, {"I", "Q/UL"}}, "reaktiv effekt"},                                                    // 41
    {"pRL",
     {{"I_R", "sqrt(I**2-I_L**2)"}, {"I_L", "sqrt(I**2-I_R**2)"}},
     "parallel spole strømtrekant parallelforbindelse"},  // 42
    {"pRC",
     {{"I_R", "sqrt(I**2-I_C**2)"}, {"I_C", "sqrt(I**2-I_R**2)"}},
     "parallel kondensator strømtrekant parallelforbindelse"},  // 43
    {"pRLC",
     {{"I_R", "sqrt(I**2-(I_L-I_C)**2)"}, {"I_L", "I_C+sqrt(I**2-I_R**2)"}, {"I_C", "I_L-sqrt(I**2-I_R**2)"}},
     "parallel rlc strømtrekant kompensering parallelforbindelse"},                                             // 44
    {"pcos", {{"I_R", "cosphi*I"}, {"I", "I_R/cosphi"}}, "parallel effektfaktor cos phi kompensering"},         // 45
    {"reson", {{"L", "1/(4*PI**2*f**2*C)"}, {"C", "1/(4*PI**2*f**2*L)"}}, "resonans resonansfrekvens xl xc"},   // 46
    {"pyth", {{"a", "sqrt(c**2-b**2)"}, {"b", "sqrt(c**2-a**2)"}}, "pythagoras retvinklet hypotenuse katete"},  // 47
    {"sinV", {{"mod", "hyp*sin(V)"}, {"hyp", "mod/sin(V)"}}, "sinus vinkel trigonometri"},                      // 48
    {"cosV", {{"hos", "hyp*cos(V)"}, {"hyp", "hos/cos(V)"}}, "cosinus vinkel trigonometri"},                    // 49
    {"tanV", {{"mod", "hos*tan(V)"}, {"hos", "mod/tan(V)"}}, "tangens vinkel trigonometri"},                    // 50
    {"t45", {{"x", "y/sqrt(2)"}}, "trekant 45 ligebenet"},                                                      // 51
    {"t30h", {{"a", "c/2"}}, "trekant 30 60"},                                                                  // 52
    {"t30l", {{"a", "b/sqrt(3)"}}, "trekant 30 60"},                                                            // 53
    {"triA", {{"h", "2*A/g"}, {"g", "2*A/h"}}, "areal trekant højde grundlinje"},                               // 54
    {"triS",
     {{"a", "2*A/(b*sin(C))"}, {"b", "2*A/(a*sin(C))"}, {"C", "asin(2*A/(a*b))"}},
     "areal trekant sinus vinkel"},                                                              // 55
    {"heron", {}, "heron areal trekant tre sider"},                                              // 56
    {"trap", {{"h", "2*A/(a+b)"}, {"a", "2*A/h-b"}, {"b", "2*A/h-a"}}, "trapez areal firkant"},  // 57
    {"paral", {{"h", "A/g"}, {"g", "A/h"}}, "parallelogram areal"},                              // 58
    {"rect", {{"a", "A/b"}, {"b", "A/a"}}, "rektangel areal"},                                   // 59
    {"rhomb", {{"d1", "2*A/d2"}, {"d2", "2*A/d1"}}, "rombe rhombe areal diagonal"},              // 60
    {"square", {{"a", "sqrt(A)"}}, "kvadrat areal"},                                             // 61
    {"polyV", {{"n", "360/(180-V)"}}, "polygon mangekant vinkel"},                               // 62
    {"polyS", {{"n", "Vs/180+2"}}, "polygon vinkelsum"},                                         // 63
    {"polyA", {{"x", "sqrt(A/(0.25*n*tan((n-2)*90/n)))"}}, "polygon areal ligesidet"},           // 64
    {"circO", {{"r", "O/(2*PI)"}}, "cirkel omkreds radius"},                                     // 65
    {"circA", {{"r", "sqrt(A/PI)"}}, "cirkel areal radius"},                                     // 66
    {"circAd", {{"d", "sqrt(4*A/PI)"}}, "cirkel areal diameter"},                                // 67
    {"arc", {{"V", "360*b/(PI*d)"}, {"d", "360*b/(PI*V)"}}, "cirkel bue buelængde"},             // 68
    {"sector", {{"V", "360*A/(PI*r**2)"}, {"r", "sqrt(360*A/(PI*V))"}}, "cirkel udsnit"},        // 69
    {"segment", {{"r", "sqrt(2*A/(PI*V/180-sin(V)))"}}, "cirkel afsnit"},                        // 70
    {"vecL", {{"x", "sqrt(v**2-y**2)"}, {"y", "sqrt(v**2-x**2)"}}, "vektor længde komposant"},   // 71
    {"vecX", {{"v", "x/cos(V)"}, {"V", "acos(x/v)"}}, "vektor komposant cos"},                   // 72
    {"vecY", {{"v", "y/sin(V)"}, {"V", "asin(y/v)"}}, "vektor komposant sin"},                   // 73
    {"tfS",
     {{"U_N", "S/(I_N*sqrt(3))"}, {"I_N", "S/(U_N*sqrt(3))"}},
     "trefaset 3-faset tilsyneladende effekt netspænding netstrøm"},  // 74
    {"tfP",
     {{"I_N", "P/(U_N*sqrt(3)*cosphi)"}, {"U_N", "P/(I_N*sqrt(3)*cosphi)"}, {"cosphi", "P/(U_N*I_N*sqrt(3))"}},
     "trefaset 3-faset effekt netstrøm"},  // 75
    {"tfQ",
     {{"U_N", "Q/(I_N*sqrt(3)*sin(phi))"}, {"I_N", "Q/(U_N*sqrt(3)*sin(phi))"}, {"phi", "asin(Q/(U_N*I_N*sqrt(3)))"}},
     "trefaset 3-faset reaktiv effekt"},                                          // 76
    {"tfUY", {{"U_N", "U_F*sqrt(3)"}}, "stjerne y fasespænding netspænding"},     // 77
    {"tfID", {{"I_N", "I_F*sqrt(3)"}}, "trekant delta fasestrøm netstrøm"},       // 78
    {"tfR", {{"U_F", "R*I_F"}, {"I_F", "U_F/R"}}, "trefaset modstand fase ohm"},  // 79
    {"tfPf",
     {{"U_F", "P/(3*I_F*cosphi)"}, {"I_F", "P/(3*U_F*cosphi)"}, {"cosphi", "P/(3*U_F*I_F)"}},
     "trefaset effekt fase"},                                                                       // 80
    {"tfSf", {{"U_F", "S/(3*I_F)"}, {"I_F", "S/(3*U_F)"}}, "trefaset tilsyneladende effekt fase"},  // 81
    {"tfQf",
     {{"U_F", "Q/(3*I_F*sin(phi))"}, {"I_F", "Q/(3*U_F*sin(phi))"}, {"phi", "asin(Q/(3*U_F*I_F))"}},
     "trefaset reaktiv effekt fase"},                                             // 82
    {"tfPDY", {{"P_Y", "P_D/3"}}, "stjerne trekant omkobling effekt tre gange"},  // 83
    {"tfIDY", {{"I_NY", "I_ND/3"}}, "stjerne trekant omkobling netstrøm"},        // 84
    {"tfFY",
     {{"U_N", "sqrt(P_fejl*(R+R))"}, {"R", "U_N**2/(2*P_fejl)"}},
     "fejl stjerne afbrudt fase komponent halv effekt"},  // 85
    {"tfFD1",
     {{"R", "1.5*U_N**2/P_fejl"}, {"U_N", "sqrt(P_fejl*R/1.5)"}},
     "fejl trekant fase afbrudt halv effekt"},                                                                   // 86
    {"tfFD2", {{"R", "2*U_N**2/P_fejl"}, {"U_N", "sqrt(P_fejl*R/2)"}}, "fejl trekant komponent to tredjedele"},  // 87
    {"tfHalf", {{"P", "2*P_fejl"}}, "fejl fase mindre halv effekt"},                                             // 88
    {"tf23", {{"P", "3*P_fejl/2"}}, "fejl trekant komponent to tredjedele"},                                     // 89
    {"kompQ",
     {{"P", "QC/(tan(acos(cosphi1))-tan(acos(cosphi2)))"},
      {"cosphi1", "cos(atan(QC/P+tan(acos(cosphi2))))"},
      {"cosphi2", "cos(atan(tan(acos(cosphi1))-QC/P))"}},
     "kompensering faseforbedring kondensator cos phi reaktiv"},  // 90
    {"kompC",
     {{"QC", "C*2*PI*f*U**2"}, {"U", "sqrt(QC/(2*PI*f*C))"}, {"f", "QC/(2*PI*C*U**2)"}},
     "kompensering kondensator kapacitet"},                                                // 91
    {"enE", {{"P_kW", "E_kWh/t"}, {"t", "E_kWh/P_kW"}}, "energi kwh forbrug effekt tid"},  // 92
    {"enJ", {{"P", "E_J/t_s"}, {"t_s", "E_J/P"}}, "energi joule watt sekund"},             // 93
    {"enAar",
     {{"P_kW", "E_kWh/(h*d_dage)"}, {"h", "E_kWh/(P_kW*d_dage)"}, {"d_dage", "E_kWh/(P_kW*h)"}},
     "energi årsforbrug forbrug kwh dag år"},                                                           // 94
    {"enPris", {{"E_kWh", "Pris/k_el"}, {"k_el", "Pris/E_kWh"}}, "pris elpris kroner kwh omkostning"},  // 95
    {"enBes",
     {{"P1", "B/(t*k_el)+P2"}, {"P2", "P1-B/(t*k_el)"}, {"t", "B/((P1-P2)*k_el)"}, {"k_el", "B/((P1-P2)*t)"}},
     "besparelse spare energi pris lavenergi"},                                                                   // 96
    {"enTilb", {{"Inv", "T_tb*B_aar"}, {"B_aar", "Inv/T_tb"}}, "tilbagebetalingstid investering besparelse år"},  // 97
    {"enEta",
     {{"P_ud", "eta*P_ind"}, {"P_ind", "P_ud/eta"}},
     "virkningsgrad eta effektivitet tab motor transformer"},  // 98
    {"motNs",
     {{"f", "n_s*p/60"}, {"p", "60*f/n_s"}},
     "motor synkron omdrejningstal polpar poler hastighed asynkronmotor drejefelt generator"},  // 99
    {"motSlip",
     {{"nr", "n_s*(1-s/100)"}, {"n_s", "nr/(1-s/100)"}},
     "motor slip omdrejningstal asynkronmotor mærkeplade"},                                 // 100
    {"motFr", {{"s", "f_r/f*100"}, {"f", "f_r*100/s"}}, "motor rotorfrekvens slip rotor"},  // 101
    {"motEta",
     {{"P_2", "eta*P_1"}, {"P_1", "P_2/eta"}},
     "motor virkningsgrad eta optaget afgivet effekt akseleffekt mærkeplade"},                           // 102
    {"motTab", {{"P_1", "P_tab+P_2"}, {"P_2", "P_1-P_tab"}}, "motor tab varme effekt optaget afgivet"},  // 103
    {"motI3",
     {{"I_N", "P_2/(sqrt(3)*U_N*cosphi*eta)"},
      {"U_N", "P_2/(sqrt(3)*I_N*cosphi*eta)"},
      {"cosphi", "P_2/(sqrt(3)*U_N*I_N*eta)"},
      {"eta", "P_2/(sqrt(3)*U_N*I_N*cosphi)"}},
     "motor strøm mærkeplade trefaset 3-faset akseleffekt virkningsgrad cos phi mærkestrøm"},  // 104
    {"motI1",
     {{"I", "P_2/(U*cosphi*eta)"},
      {"U", "P_2/(I*cosphi*eta)"},
      {"cosphi", "P_2/(U*I*eta)"},
      {"eta", "P_2/(U*I*cosphi)"}},
     "motor strøm mærkeplade enfaset 1-faset akseleffekt virkningsgrad cos phi"},  // 105
    {"motM",
     {{"P_2", "M*2*PI*nr/60"}, {"nr", "60*P_2/(2*PI*M)"}},
     "motor moment drejningsmoment nm newtonmeter akseleffekt omdrejningstal"},                                   // 106
    {"motStart", {{"k_st", "I_st/I_N"}, {"I_N", "I_st/k_st"}}, "motor startstrøm direkte start dol mærkestrøm"},  // 107
    {"motYD", {{"I_stD", "3*I_stY"}}, "motor stjerne trekant start y delta startstrøm moment"},                   // 108
    {"acT", {{"f", "1/T"}}, "periode periodetid frekvens tid svingning hz"},                                      // 109
    {"acW", {{"f", "omega/(2*PI)"}}, "vinkelfrekvens omega radian frekvens"},                                     // 110
    {"acSS", {{"Umax", "Uss/2"}}, "spids spids peak to peak oscilloskop maksimalværdi"},                          // 111
    {"acMid", {{"Umax", "Umid*PI/2"}}, "middelværdi gennemsnit ensretter ensrettet"},                             // 112
    {"acForm", {{"Umid", "Ueff*2*sqrt(2)/PI"}}, "formfaktor effektværdi middelværdi topfaktor"},                  // 113
    {"acInst",
     {{"Umax", "u_t/sin(alpha)"}, {"alpha", "asin(u_t/Umax)"}},
     "øjebliksværdi sinus vinkel tidspunkt kurve"},                                                             // 114
    {"acVinkel", {{"f", "alpha/(360*t_s)"}, {"t_s", "alpha/(360*f)"}}, "vinkel tid tidspunkt periode grader"},  // 115
    {"instRe",
     {{"U_L", "R_e*I_dn"}, {"I_dn", "U_L/R_e"}},
     "jord overgangsmodstand jordmodstand berøringsspænding rcd fejlstrømsafbryder mærkeudløserstrøm tt-system "
     "installationstest verifikation"},  // 116
    {"instIa",
     {{"k_a", "I_a/I_n"}, {"I_n", "I_a/k_a"}},
     "automatsikring udløsestrøm karakteristik b c d mærkestrøm sikring kortslutning"},  // 117
    {"instZs",
     {{"U_0", "Z_s*I_a"}, {"I_a", "U_0/Z_s"}},
     "sløjfeimpedans jordsløjfe zs fejlstrøm udkobling sikring automatsikring tn-system installationstest"},  // 118
};

}  // namespace

std::vector<FormsRow> formsRows()
{
    std::vector<FormsRow> rows;
    rows.reserve(std::size(formsTable));
    for (const FormsText& r : formsTable) {
        std::vector<std::pair<std::string, std::string>> stored;
        for (const FormText& form : r.stored) stored.emplace_back(form.symbol, form.expression);
        rows.push_back({r.id, std::move(stored), r.keywords});
    }
    return rows;
}

}  // namespace fl::tables
