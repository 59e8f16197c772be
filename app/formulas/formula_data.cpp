// The 118 formula records in build order: id, topic, title, source in the printed
// collection, figure id, quantities (symbol, name, unit) and the main form.
// Runs: 1-46 El-lære, 47-73 Matematik, 74-89 Trefaset, 90-118 El-lære.

#include "formulas/formula_tables.h"

namespace fl::tables {

// Returns the base table of the collection as a new vector on each call, with the main form kept
// as plain expression text, so nothing is calculated here. Rows are tied to the rest by strings:
// applyExtras picks its additions by exact id, and its presets and second answers name quantities
// by the symbols spelled here. Renaming "heron" would lose the auxiliary equation that defines s,
// and renaming rho in "wire" would leave its preset without a field. Symbols are case-sensitive,
// since "vecX" uses both v and V. An id must stay unique, because a lookup by id returns one
// record.
std::vector<RecordRow> recordRows() {
    // The first quantity in each row must be the one its expression yields, so "motI3" and "motI1"
    // begin with P_2 although their titles ask for the current. Angles enter sin, cos and tan in
    // degrees: in "polyA", n = 4 and x = 2 give 0.25·4·4·tan(45) = 4. The bare angle term in
    // "segment" needs radians, hence PI*V/180; r = 2 and V = 90 give about 1.14. Slip is a
    // percentage, so "motFr" divides by 100: n_s = 1500 and nr = 1440 give 4 in "motSlip", and at
    // 50 Hz a rotor frequency of 2 Hz.
    return {
        {"ohm", topicElLaere, "Ohms lov", "3", "circ",
         {{"U", "Spænding", "V"}, {"I", "Strøm", "A"}, {"R", "Modstand", "Ω"}},
         "I*R"},  // 1
        {"power", topicElLaere, "Effektloven (P = U·I)", "3", "circ",
         {{"P", "Effekt", "W"}, {"U", "Spænding", "V"}, {"I", "Strøm", "A"}},
         "U*I"},  // 2
        {"powerR", topicElLaere, "Effekt ud fra strøm og modstand", "3 (afledt)", "circ",
         {{"P", "Effekt", "W"}, {"I", "Strøm", "A"}, {"R", "Modstand", "Ω"}},
         "I**2*R"},  // 3
        {"powerU", topicElLaere, "Effekt ud fra spænding og modstand", "3 (afledt)", "circ",
         {{"P", "Effekt", "W"}, {"U", "Spænding", "V"}, {"R", "Modstand", "Ω"}},
         "U**2/R"},  // 4
        {"par2", topicElLaere, "To modstande i parallel", "4", "par2",
         {{"Rt", "Samlet modstand", "Ω"}, {"R1", "Modstand 1", "Ω"}, {"R2", "Modstand 2", "Ω"}},
         "1/(1/R1+1/R2)"},  // 5
        {"formod", topicElLaere, "Formodstand til voltmeter", "5", "formod",
         {{"RF", "Formodstand", "Ω"}, {"U", "Spænding der skal kunne måles (nyt måleområde)", "V"}, {"UV", "Voltmeterets måleområde", "V"}, {"RV", "Voltmeterets indre modstand", "Ω"}},
         "(U-UV)*RV/UV"},  // 6
        {"shunt", topicElLaere, "Shuntmodstand til amperemeter", "5", "shunt",
         {{"Rsh", "Shuntmodstand", "Ω"}, {"I", "Samlet strøm (nyt måleområde)", "A"}, {"IA", "Amperemeterets måleområde", "A"}, {"UA", "Spænding over amperemeteret", "V"}},
         "UA/(I-IA)"},  // 7
        {"wire", topicElLaere, "Ledningsmodstand", "6", "wire",
         {{"RL", "Ledningsmodstand", "Ω"}, {"rho", "Resistivitet (kobber 0,0175)", "Ω·mm²/m"}, {"l", "Lederlængde (ofte 2 × kabel)", "m"}, {"q", "Tværsnitsareal", "mm²"}},
         "rho*l/q"},  // 8
        {"qd", topicElLaere, "Tværsnitsareal ud fra diameter", "6", "circD",
         {{"q", "Tværsnitsareal", "mm²"}, {"d", "Lederens diameter", "mm"}},
         "PI/4*d**2"},  // 9
        {"vd1", topicElLaere, "Spændingsfald (ΔU = I·R_L)", "6", "vd",
         {{"dU", "Spændingsfald i kablet", "V"}, {"I", "Strøm", "A"}, {"RL", "Ledningsmodstand", "Ω"}},
         "I*RL"},  // 10
        {"vd2", topicElLaere, "Spændingsfald (ΔU = U − U_B)", "6", "vd",
         {{"dU", "Spændingsfald", "V"}, {"U", "Forsyningsspænding", "V"}, {"UB", "Spænding ved belastningen", "V"}},
         "U-UB"},  // 11
        {"vd3", topicElLaere, "Spændingsfald i procent", "6", "vd",
         {{"dUp", "Spændingsfald i procent", "%"}, {"dU", "Spændingsfald", "V"}, {"U", "Forsyningsspænding", "V"}},
         "dU*100/U"},  // 12
        {"batt", topicElLaere, "Strøm fra batteri (EMK)", "7", "batt",
         {{"I", "Strøm", "A"}, {"E", "Elektromotorisk kraft (ubelastet spænding)", "V"}, {"RI", "Indre modstand", "Ω"}, {"Ry", "Ydre modstand / brugsmodstand", "Ω"}},
         "E/(RI+Ry)"},  // 13
        {"battE", topicElLaere, "EMK = klemmespænding + indre spændingsfald", "7", "batt",
         {{"E", "Elektromotorisk kraft", "V"}, {"Uy", "Klemmespænding", "V"}, {"UI", "Spændingsfald inde i batteriet", "V"}},
         "Uy+UI"},  // 14
        {"ik", topicElLaere, "Kortslutningsstrøm", "7", "batt",
         {{"Ik", "Kortslutningsstrøm", "A"}, {"E", "Elektromotorisk kraft", "V"}, {"RI", "Indre modstand", "Ω"}},
         "E/RI"},  // 15
        {"cells", topicElLaere, "n battericeller i serie", "8", "batt",
         {{"I", "Strøm", "A"}, {"n", "Antal celler", ""}, {"E", "EMK pr. celle", "V"}, {"RI", "Indre modstand pr. celle", "Ω"}, {"Ry", "Belastningsmodstand", "Ω"}},
         "n*E/(n*RI+Ry)"},  // 16
        {"trU", topicElLaere, "Transformer: spænding og viklinger", "9", "trafo",
         {{"U1", "Primærspænding", "V"}, {"U2", "Sekundærspænding", "V"}, {"N1", "Antal primærviklinger", ""}, {"N2", "Antal sekundærviklinger", ""}},
         "U2*N1/N2"},  // 17
        {"trI", topicElLaere, "Transformer: spænding og strøm", "9", "trafo",
         {{"I1", "Primærstrøm", "A"}, {"I2", "Sekundærstrøm", "A"}, {"U1", "Primærspænding", "V"}, {"U2", "Sekundærspænding", "V"}},
         "I2*U2/U1"},  // 18
        {"trR", topicElLaere, "Transformerens omsætningsforhold", "9", "trafo",
         {{"u", "Omsætningsforhold", ""}, {"U1", "Primærspænding", "V"}, {"U2", "Sekundærspænding", "V"}},
         "U1/U2"},  // 19
        {"S", topicElLaere, "Tilsyneladende effekt / transformerstørrelse (S = U·I)", "9, 13", "",
         {{"S", "Tilsyneladende effekt", "VA"}, {"U", "Spænding", "V"}, {"I", "Strøm", "A"}},
         "U*I"},  // 20
        {"eff", topicElLaere, "Effektværdi og maksimalværdi (AC)", "10", "eff",
         {{"Ueff", "Effektværdi", "V"}, {"Umax", "Maksimalværdi (peak)", "V"}},
         "Umax/sqrt(2)"},  // 21
        {"XL", topicElLaere, "Spolens induktive reaktans", "11", "",
         {{"XL", "Induktiv reaktans", "Ω"}, {"f", "Frekvens", "Hz"}, {"L", "Induktans (selvinduktion)", "H"}},
         "2*PI*f*L"},  // 22
        {"XC", topicElLaere, "Kondensatorens kapacitive reaktans", "15", "",
         {{"XC", "Kapacitiv reaktans", "Ω"}, {"f", "Frekvens", "Hz"}, {"C", "Kapacitet", "F"}},
         "1/(2*PI*f*C)"},  // 23
        {"ZRL", topicElLaere, "Impedans R + L", "12", "ZRL",
         {{"Z", "Impedans", "Ω"}, {"R", "Ohmsk modstand", "Ω"}, {"XL", "Induktiv reaktans", "Ω"}},
         "sqrt(R**2+XL**2)"},  // 24
        {"ZRC", topicElLaere, "Impedans R + C", "17", "ZRC",
         {{"Z", "Impedans", "Ω"}, {"R", "Ohmsk modstand", "Ω"}, {"XC", "Kapacitiv reaktans", "Ω"}},
         "sqrt(R**2+XC**2)"},  // 25
        {"ZRLC", topicElLaere, "Impedans R + L + C", "20", "ZRLC",
         {{"Z", "Impedans", "Ω"}, {"R", "Ohmsk modstand", "Ω"}, {"XL", "Induktiv reaktans", "Ω"}, {"XC", "Kapacitiv reaktans", "Ω"}},
         "sqrt(R**2+(XC-XL)**2)"},  // 26
        {"Zcoil", topicElLaere, "Impedans: spole med egen modstand + R", "18", "Zcoil",
         {{"Z", "Impedans", "Ω"}, {"XL", "Induktiv reaktans", "Ω"}, {"R", "Seriemodstand", "Ω"}, {"RL", "Spolens egen (ohmske) modstand", "Ω"}},
         "sqrt(XL**2+(R+RL)**2)"},  // 27
        {"URL", topicElLaere, "Spændingstrekant R + L", "12", "URL",
         {{"U", "Samlet spænding", "V"}, {"UR", "Spænding over R", "V"}, {"UL", "Spænding over spolen", "V"}},
         "sqrt(UR**2+UL**2)"},  // 28
        {"URC", topicElLaere, "Spændingstrekant R + C", "16", "URC",
         {{"U", "Samlet spænding", "V"}, {"UR", "Spænding over R", "V"}, {"UC", "Spænding over kondensatoren", "V"}},
         "sqrt(UR**2+UC**2)"},  // 29
        {"URLC", topicElLaere, "Spændingstrekant R + L + C", "20", "URLC",
         {{"U", "Samlet spænding", "V"}, {"UR", "Spænding over R", "V"}, {"UL", "Spænding over L", "V"}, {"UC", "Spænding over C", "V"}},
         "sqrt(UR**2+(UC-UL)**2)"},  // 30
        {"ULX", topicElLaere, "Spænding over spole (U_L = X_L·I)", "12", "",
         {{"UL", "Spænding over spolen", "V"}, {"XL", "Induktiv reaktans", "Ω"}, {"I", "Strøm", "A"}},
         "XL*I"},  // 31
        {"UCX", topicElLaere, "Spænding over kondensator (U_C = X_C·I)", "15", "",
         {{"UC", "Spænding over kondensatoren", "V"}, {"XC", "Kapacitiv reaktans", "Ω"}, {"I", "Strøm", "A"}},
         "XC*I"},  // 32
        {"cosZ", topicElLaere, "cos φ = R / Z", "12", "cosZ",
         {{"cosphi", "Effektfaktor", ""}, {"R", "Ohmsk modstand", "Ω"}, {"Z", "Impedans", "Ω"}},
         "R/Z"},  // 33
        {"cosU", topicElLaere, "cos φ = U_R / U", "12", "cosU",
         {{"cosphi", "Effektfaktor", ""}, {"UR", "Spænding over R", "V"}, {"U", "Samlet spænding", "V"}},
         "UR/U"},  // 34
        {"cosP", topicElLaere, "cos φ = P / S", "13", "cosP",
         {{"cosphi", "Effektfaktor", ""}, {"P", "Aktiv effekt", "W"}, {"S", "Tilsyneladende effekt", "VA"}},
         "P/S"},  // 35
        {"phi", topicElLaere, "Faseforskydningsvinkel φ ud fra cos φ", "10", "phiT",
         {{"phi", "Faseforskydningsvinkel", "°"}, {"cosphi", "Effektfaktor", ""}},
         "acos(cosphi)"},  // 36
        {"Pac", topicElLaere, "Aktiv effekt (P = U·I·cos φ)", "13", "Pac",
         {{"P", "Aktiv effekt", "W"}, {"U", "Spænding", "V"}, {"I", "Strøm", "A"}, {"cosphi", "Effektfaktor", ""}},
         "U*I*cosphi"},  // 37
        {"Qac", topicElLaere, "Reaktiv effekt (Q = U·I·sin φ)", "13", "Qac",
         {{"Q", "Reaktiv effekt", "VAr"}, {"U", "Spænding", "V"}, {"I", "Strøm", "A"}, {"phi", "Faseforskydningsvinkel", "°"}},
         "U*I*sin(phi)"},  // 38
        {"SPQ", topicElLaere, "Effekttrekant S² = P² + Q²", "20", "SPQ",
         {{"S", "Tilsyneladende effekt", "VA"}, {"P", "Aktiv effekt", "W"}, {"Q", "Reaktiv effekt", "VAr"}},
         "sqrt(P**2+Q**2)"},  // 39
        {"QX", topicElLaere, "Reaktiv effekt (Q = U² / X)", "13", "",
         {{"Q", "Reaktiv effekt", "VAr"}, {"U", "Spænding over L eller C", "V"}, {"X", "Reaktans (spolens eller kondensatorens)", "Ω"}},
         "U**2/X"},  // 40
        {"QUI", topicElLaere, "Reaktiv effekt (Q = U_L·I eller U_C·I)", "13, 15", "",
         {{"Q", "Reaktiv effekt", "VAr"}, {"UL", "Spænding over L (eller C)", "V"}, {"I", "Strøm", "A"}},
         "UL*I"},  // 41
        {"pRL", topicElLaere, "Parallel R og L: strømtrekant", "Parallel s. 5", "parI",
         {{"I", "Samlet strøm", "A"}, {"I_R", "Strøm i modstanden", "A"}, {"I_L", "Strøm i spolen", "A"}},
         "sqrt(I_R**2+I_L**2)"},  // 42
        {"pRC", topicElLaere, "Parallel R og C: strømtrekant", "Parallel s. 7", "parI",
         {{"I", "Samlet strøm", "A"}, {"I_R", "Strøm i modstanden", "A"}, {"I_C", "Strøm i kondensatoren", "A"}},
         "sqrt(I_R**2+I_C**2)"},  // 43
        {"pRLC", topicElLaere, "Parallel R, L og C: strømtrekant", "Parallel s. 8", "parI",
         {{"I", "Samlet strøm", "A"}, {"I_R", "Strøm i modstanden", "A"}, {"I_L", "Strøm i spolen", "A"}, {"I_C", "Strøm i kondensatoren", "A"}},
         "sqrt(I_R**2+(I_L-I_C)**2)"},  // 44
        {"pcos", topicElLaere, "Parallel: cos φ = I_R / I", "Parallel s. 5–8", "parI",
         {{"cosphi", "Effektfaktor", ""}, {"I_R", "Strøm i modstanden (den aktive strøm)", "A"}, {"I", "Samlet strøm", "A"}},
         "I_R/I"},  // 45
        {"reson", topicElLaere, "Resonansfrekvens (serie og parallel)", "Parallel s. 4 og 8", "",
         {{"f", "Resonansfrekvens", "Hz"}, {"L", "Induktans", "H"}, {"C", "Kapacitet", "F"}},
         "1/(2*PI*sqrt(L*C))"},  // 46
        {"pyth", topicMatematik, "Pythagoras", "22", "rt",
         {{"c", "Hypotenuse", ""}, {"a", "Katete", ""}, {"b", "Den anden katete", ""}},
         "sqrt(a**2+b**2)"},  // 47
        {"sinV", topicMatematik, "sin V = mod.kat / hyp", "25", "trig",
         {{"V", "Vinkel", "°"}, {"mod", "Modstående katete", ""}, {"hyp", "Hypotenuse", ""}},
         "asin(mod/hyp)"},  // 48
        {"cosV", topicMatematik, "cos V = hos.kat / hyp", "25", "trig",
         {{"V", "Vinkel", "°"}, {"hos", "Hosliggende katete", ""}, {"hyp", "Hypotenuse", ""}},
         "acos(hos/hyp)"},  // 49
        {"tanV", topicMatematik, "tan V = mod.kat / hos.kat", "25", "trig",
         {{"V", "Vinkel", "°"}, {"mod", "Modstående katete", ""}, {"hos", "Hosliggende katete", ""}},
         "atan(mod/hos)"},  // 50
        {"t45", topicMatematik, "45°-45°-90° trekant", "23", "t45",
         {{"y", "Hypotenuse", ""}, {"x", "Katete", ""}},
         "sqrt(2)*x"},  // 51
        {"t30h", topicMatematik, "30°-60°-90°: hypotenuse og korteste katete", "23", "t30",
         {{"c", "Hypotenuse", ""}, {"a", "Korteste katete", ""}},
         "2*a"},  // 52
        {"t30l", topicMatematik, "30°-60°-90°: største og korteste katete", "23", "t30",
         {{"b", "Største katete", ""}, {"a", "Korteste katete", ""}},
         "sqrt(3)*a"},  // 53
        {"triA", topicMatematik, "Trekantens areal (½·h·g)", "29", "triA",
         {{"A", "Areal", ""}, {"h", "Højde", ""}, {"g", "Grundlinje", ""}},
         "0.5*h*g"},  // 54
        {"triS", topicMatematik, "Trekantens areal (½·a·b·sin C)", "29", "triS",
         {{"A", "Areal", ""}, {"a", "Side a", ""}, {"b", "Side b", ""}, {"C", "Vinklen mellem a og b", "°"}},
         "0.5*a*b*sin(C)"},  // 55
        {"heron", topicMatematik, "Herons formel", "29", "heron",
         {{"A", "Areal", ""}, {"a", "Side a", ""}, {"b", "Side b", ""}, {"c", "Side c", ""}},
         "sqrt(s*(s-a)*(s-b)*(s-c))"},  // 56
        {"trap", topicMatematik, "Trapez – areal", "30", "trap",
         {{"A", "Areal", ""}, {"h", "Højde", ""}, {"a", "Parallel side a (top)", ""}, {"b", "Parallel side b (bund)", ""}},
         "0.5*h*(a+b)"},  // 57
        {"paral", topicMatematik, "Parallelogram – areal", "30", "paral",
         {{"A", "Areal", ""}, {"h", "Højde", ""}, {"g", "Grundlinje", ""}},
         "h*g"},  // 58
        {"rect", topicMatematik, "Rektangel – areal", "30", "rect",
         {{"A", "Areal", ""}, {"a", "Side a", ""}, {"b", "Side b", ""}},
         "a*b"},  // 59
        {"rhomb", topicMatematik, "Rombe – areal", "30", "rhomb",
         {{"A", "Areal", ""}, {"d1", "Diagonal 1", ""}, {"d2", "Diagonal 2", ""}},
         "0.5*d1*d2"},  // 60
        {"square", topicMatematik, "Kvadrat – areal", "30", "square",
         {{"A", "Areal", ""}, {"a", "Side", ""}},
         "a**2"},  // 61
        {"polyV", topicMatematik, "Regulær polygon: hver vinkel", "31", "poly",
         {{"V", "Hver vinkel", "°"}, {"n", "Antal kanter", ""}},
         "(n-2)*180/n"},  // 62
        {"polyS", topicMatematik, "Polygon: vinkelsum", "31", "poly",
         {{"Vs", "Vinkelsum", "°"}, {"n", "Antal kanter", ""}},
         "(n-2)*180"},  // 63
        {"polyA", topicMatematik, "Regulær polygon – areal", "31", "poly",
         {{"A", "Areal", ""}, {"n", "Antal kanter", ""}, {"x", "Sidelængde", ""}},
         "0.25*n*x**2*tan((n-2)*90/n)"},  // 64
        {"circO", topicMatematik, "Cirklens omkreds", "32", "circO",
         {{"O", "Omkreds", ""}, {"r", "Radius", ""}},
         "2*PI*r"},  // 65
        {"circA", topicMatematik, "Cirklens areal (radius)", "32", "circA",
         {{"A", "Areal", ""}, {"r", "Radius", ""}},
         "PI*r**2"},  // 66
        {"circAd", topicMatematik, "Cirklens areal (diameter)", "32", "circD",
         {{"A", "Areal", ""}, {"d", "Diameter", ""}},
         "PI/4*d**2"},  // 67
        {"arc", topicMatematik, "Buelængde", "32", "arc",
         {{"b", "Buelængde", ""}, {"d", "Diameter", ""}, {"V", "Vinkel", "°"}},
         "PI*d*V/360"},  // 68
        {"sector", topicMatematik, "Cirkeludsnit – areal", "32", "sector",
         {{"A", "Areal", ""}, {"r", "Radius", ""}, {"V", "Vinkel", "°"}},
         "PI*r**2*V/360"},  // 69
        {"segment", topicMatematik, "Cirkelafsnit – areal", "32", "segment",
         {{"A", "Areal", ""}, {"r", "Radius", ""}, {"V", "Vinkel", "°"}},
         "0.5*r**2*(PI*V/180-sin(V))"},  // 70
        {"vecL", topicMatematik, "Vektorens længde ud fra komposanter", "26", "vec1",
         {{"v", "Vektorens længde", ""}, {"x", "x-komposant", ""}, {"y", "y-komposant", ""}},
         "sqrt(x**2+y**2)"},  // 71
        {"vecX", topicMatematik, "Vektorens x-komposant", "26", "vec1",
         {{"x", "x-komposant", ""}, {"v", "Vektorens længde", ""}, {"V", "Vinkel", "°"}},
         "v*cos(V)"},  // 72
        {"vecY", topicMatematik, "Vektorens y-komposant", "26", "vec1",
         {{"y", "y-komposant", ""}, {"v", "Vektorens længde", ""}, {"V", "Vinkel", "°"}},
         "v*sin(V)"},  // 73
        {"tfS", topicTrefaset, "Tilsyneladende effekt (S = U_N·I_N·√3)", "YΔ-arket, fælles", "tfPow",
         {{"S", "Tilsyneladende effekt", "VA"}, {"U_N", "Netspænding (mellem to faser)", "V"}, {"I_N", "Netstrøm (i ledningen)", "A"}},
         "U_N*I_N*sqrt(3)"},  // 74
        {"tfP", topicTrefaset, "Aktiv effekt (P = U_N·I_N·√3·cos φ)", "YΔ-arket, fælles", "tfPow",
         {{"P", "Aktiv effekt", "W"}, {"U_N", "Netspænding", "V"}, {"I_N", "Netstrøm", "A"}, {"cosphi", "Effektfaktor", ""}},
         "U_N*I_N*sqrt(3)*cosphi"},  // 75
        {"tfQ", topicTrefaset, "Reaktiv effekt (Q = U_N·I_N·√3·sin φ)", "YΔ-arket, fælles", "tfPow",
         {{"Q", "Reaktiv effekt", "VAr"}, {"U_N", "Netspænding", "V"}, {"I_N", "Netstrøm", "A"}, {"phi", "Faseforskydningsvinkel", "°"}},
         "U_N*I_N*sqrt(3)*sin(phi)"},  // 76
        {"tfUY", topicTrefaset, "Stjerne: U_F = U_N / √3", "YΔ-arket, stjerne", "tfY",
         {{"U_F", "Fasespænding (over én belastning)", "V"}, {"U_N", "Netspænding (mellem to faser)", "V"}},
         "U_N/sqrt(3)"},  // 77
        {"tfID", topicTrefaset, "Trekant: I_F = I_N / √3", "YΔ-arket, trekant", "tfD",
         {{"I_F", "Fasestrøm (gennem én belastning)", "A"}, {"I_N", "Netstrøm (i ledningen)", "A"}},
         "I_N/sqrt(3)"},  // 78
        {"tfR", topicTrefaset, "Modstand pr. fase (R = U_F / I_F)", "YΔ-arket, stjerne og trekant", "tfY",
         {{"R", "Modstand pr. fase", "Ω"}, {"U_F", "Fasespænding", "V"}, {"I_F", "Fasestrøm", "A"}},
         "U_F/I_F"},  // 79
        {"tfPf", topicTrefaset, "Effekt ud fra fasestørrelser (P = 3·U_F·I_F·cos φ)", "YΔ-arket, stjerne og trekant", "tfPow",
         {{"P", "Aktiv effekt (alle tre faser)", "W"}, {"U_F", "Fasespænding", "V"}, {"I_F", "Fasestrøm", "A"}, {"cosphi", "Effektfaktor", ""}},
         "3*U_F*I_F*cosphi"},  // 80
        {"tfSf", topicTrefaset, "Tilsyneladende effekt ud fra fasestørrelser (S = 3·U_F·I_F)", "YΔ-arket, stjerne og trekant", "",
         {{"S", "Tilsyneladende effekt", "VA"}, {"U_F", "Fasespænding", "V"}, {"I_F", "Fasestrøm", "A"}},
         "3*U_F*I_F"},  // 81
        {"tfQf", topicTrefaset, "Reaktiv effekt ud fra fasestørrelser (Q = 3·U_F·I_F·sin φ)", "YΔ-arket, stjerne og trekant", "",
         {{"Q", "Reaktiv effekt", "VAr"}, {"U_F", "Fasespænding", "V"}, {"I_F", "Fasestrøm", "A"}, {"phi", "Faseforskydningsvinkel", "°"}},
         "3*U_F*I_F*sin(phi)"},  // 82
        {"tfPDY", topicTrefaset, "Stjerne ↔ trekant: P_Δ = 3·P_Y", "YΔ-arket", "",
         {{"P_D", "Effekt i trekant", "W"}, {"P_Y", "Effekt i stjerne", "W"}},
         "3*P_Y"},  // 83
        {"tfIDY", topicTrefaset, "Stjerne ↔ trekant: I_NΔ = 3·I_NY", "YΔ-arket", "",
         {{"I_ND", "Netstrøm i trekant", "A"}, {"I_NY", "Netstrøm i stjerne", "A"}},
         "3*I_NY"},  // 84
        {"tfFY", topicTrefaset, "Fejl i stjerne (en fase eller komponent væk): P_fejl = U_N² / (R + R)", "YΔ-arket, fejl", "tfY",
         {{"P_fejl", "Effekt med fejlen", "W"}, {"U_N", "Netspænding", "V"}, {"R", "Modstand pr. fase", "Ω"}},
         "U_N**2/(R+R)"},  // 85
        {"tfFD1", topicTrefaset, "Fejl i trekant – en fase afbrudt: P_fejl = U_N²/R + U_N²/(R + R)", "YΔ-arket, fejl", "tfDbrudt",
         {{"P_fejl", "Effekt med fejlen", "W"}, {"U_N", "Netspænding", "V"}, {"R", "Modstand pr. fase", "Ω"}},
         "U_N**2/R+U_N**2/(R+R)"},  // 86
        {"tfFD2", topicTrefaset, "Fejl i trekant – én komponent afbrudt: P_fejl = U_N²/R + U_N²/R", "YΔ-arket, fejl", "tfD",
         {{"P_fejl", "Effekt med fejlen", "W"}, {"U_N", "Netspænding", "V"}, {"R", "Modstand pr. fase", "Ω"}},
         "U_N**2/R+U_N**2/R"},  // 87
        {"tfHalf", topicTrefaset, "En fase mindre: halv effekt (P_fejl = P / 2)", "YΔ-arket, fejl", "",
         {{"P_fejl", "Effekt med fejlen", "W"}, {"P", "Normal effekt", "W"}},
         "P/2"},  // 88
        {"tf23", topicTrefaset, "Komponentfejl i trekant: P_fejl = 2/3 · P", "YΔ-arket, fejl", "",
         {{"P_fejl", "Effekt med fejlen", "W"}, {"P", "Normal effekt", "W"}},
         "2/3*P"},  // 89
        {"kompQ", topicElLaere, "Kompensering: Q_C = P·(tan φ₁ − tan φ₂)", "– standardformel", "komp",
         {{"QC", "Kondensatorernes reaktive effekt", "VAr"}, {"P", "Aktiv effekt", "W"}, {"cosphi1", "cos φ før kompensering", ""}, {"cosphi2", "Ønsket cos φ efter kompensering", ""}},
         "P*(tan(acos(cosphi1))-tan(acos(cosphi2)))"},  // 90
        {"kompC", topicElLaere, "Kondensator til kompensering: C = Q_C / (2·π·f·U²)", "13 og 15 (Q = U²/X og X = 1/(2·π·f·C))", "",
         {{"C", "Kapacitet", "F"}, {"QC", "Reaktiv effekt kondensatoren skal levere", "VAr"}, {"f", "Frekvens", "Hz"}, {"U", "Spænding over kondensatoren", "V"}},
         "QC/(2*PI*f*U**2)"},  // 91
        {"enE", topicElLaere, "Energi (E = P · t)", "– standardformel", "",
         {{"E_kWh", "Energiforbrug", "kWh"}, {"P_kW", "Effekt", "kW"}, {"t", "Tid", "h"}},
         "P_kW*t"},  // 92
        {"enJ", topicElLaere, "Energi i joule (E = P · t)", "– standardformel", "",
         {{"E_J", "Energi", "J"}, {"P", "Effekt", "W"}, {"t_s", "Tid", "s"}},
         "P*t_s"},  // 93
        {"enAar", topicElLaere, "Forbrug over en periode (E = P · timer pr. dag · dage)", "– standardformel", "",
         {{"E_kWh", "Energiforbrug i perioden", "kWh"}, {"P_kW", "Effekt", "kW"}, {"h", "Brugstid pr. dag", "h/dag"}, {"d_dage", "Antal dage", "dage"}},
         "P_kW*h*d_dage"},  // 94
        {"enPris", topicElLaere, "Pris for energien (Pris = E · elpris)", "– standardformel", "",
         {{"Pris", "Pris", "kr"}, {"E_kWh", "Energiforbrug", "kWh"}, {"k_el", "Elpris", "kr/kWh"}},
         "E_kWh*k_el"},  // 95
        {"enBes", topicElLaere, "Besparelse ved mindre effekt", "– standardformel", "",
         {{"B", "Besparelse", "kr"}, {"P1", "Effekt før", "kW"}, {"P2", "Effekt efter", "kW"}, {"t", "Brugstid", "h"}, {"k_el", "Elpris", "kr/kWh"}},
         "(P1-P2)*t*k_el"},  // 96
        {"enTilb", topicElLaere, "Tilbagebetalingstid", "– standardformel", "",
         {{"T_tb", "Tilbagebetalingstid", "år"}, {"Inv", "Investering (pris for det nye)", "kr"}, {"B_aar", "Besparelse pr. år", "kr/år"}},
         "Inv/B_aar"},  // 97
        {"enEta", topicElLaere, "Virkningsgrad (η = P_ud / P_ind)", "– standardformel", "",
         {{"eta", "Virkningsgrad (0–1)", ""}, {"P_ud", "Afgivet effekt", "W"}, {"P_ind", "Tilført effekt", "W"}},
         "P_ud/P_ind"},  // 98
        {"motNs", topicElLaere, "Synkront omdrejningstal (n_s = 60 · f / p)", "– standardformel", "",
         {{"n_s", "Synkront omdrejningstal (drejefeltets hastighed)", "o/min"}, {"f", "Frekvens", "Hz"}, {"p", "Antal polpar", ""}},
         "60*f/p"},  // 99
        {"motSlip", topicElLaere, "Slip (s = (n_s − n) / n_s · 100 %)", "– standardformel", "",
         {{"s", "Slip", "%"}, {"n_s", "Synkront omdrejningstal", "o/min"}, {"nr", "Rotorens omdrejningstal (står på mærkepladen)", "o/min"}},
         "(n_s-nr)/n_s*100"},  // 100
        {"motFr", topicElLaere, "Rotorfrekvens (f_r = s · f)", "– standardformel", "",
         {{"f_r", "Rotorfrekvens (frekvensen af strømmen i rotoren)", "Hz"}, {"s", "Slip", "%"}, {"f", "Netfrekvens", "Hz"}},
         "s/100*f"},  // 101
        {"motEta", topicElLaere, "Motorens virkningsgrad (η = P₂ / P₁)", "– standardformel", "",
         {{"eta", "Virkningsgrad (0–1)", ""}, {"P_2", "Afgivet effekt – akseleffekt", "W"}, {"P_1", "Optaget (elektrisk) effekt", "W"}},
         "P_2/P_1"},  // 102
        {"motTab", topicElLaere, "Motorens tab (P_tab = P₁ − P₂)", "– standardformel", "",
         {{"P_tab", "Tab", "W"}, {"P_1", "Optaget (elektrisk) effekt", "W"}, {"P_2", "Afgivet effekt – akseleffekt", "W"}},
         "P_1-P_2"},  // 103
        {"motI3", topicElLaere, "Trefaset motor: strøm ud fra mærkepladen", "– standardformel", "",
         {{"P_2", "Afgivet effekt – akseleffekt", "W"}, {"U_N", "Netspænding", "V"}, {"I_N", "Strøm i tilledningen (mærkestrøm)", "A"}, {"cosphi", "Effektfaktor", ""}, {"eta", "Virkningsgrad (0–1)", ""}},
         "sqrt(3)*U_N*I_N*cosphi*eta"},  // 104
        {"motI1", topicElLaere, "Enfaset motor: strøm ud fra mærkepladen", "– standardformel", "",
         {{"P_2", "Afgivet effekt – akseleffekt", "W"}, {"U", "Spænding", "V"}, {"I", "Strøm", "A"}, {"cosphi", "Effektfaktor", ""}, {"eta", "Virkningsgrad (0–1)", ""}},
         "U*I*cosphi*eta"},  // 105
        {"motM", topicElLaere, "Moment på akslen (M = P₂ / ω)", "– standardformel", "",
         {{"M", "Moment", "Nm"}, {"P_2", "Afgivet effekt – akseleffekt", "W"}, {"nr", "Omdrejningstal", "o/min"}},
         "60*P_2/(2*PI*nr)"},  // 106
        {"motStart", topicElLaere, "Startstrøm ved direkte start (I_start = k · I_N)", "– standardformel", "",
         {{"I_st", "Startstrøm", "A"}, {"k_st", "Startstrømsfaktor (startstrøm / mærkestrøm)", ""}, {"I_N", "Mærkestrøm", "A"}},
         "k_st*I_N"},  // 107
        {"motYD", topicElLaere, "Stjerne-trekant-start (I_start,Y = I_start,Δ / 3)", "– standardformel", "",
         {{"I_stY", "Startstrøm i stjerne", "A"}, {"I_stD", "Startstrøm ved direkte start i trekant", "A"}},
         "I_stD/3"},  // 108
        {"acT", topicElLaere, "Periodetid og frekvens (T = 1 / f)", "– standardformel", "",
         {{"T", "Periodetid (tiden for én svingning)", "s"}, {"f", "Frekvens", "Hz"}},
         "1/f"},  // 109
        {"acW", topicElLaere, "Vinkelfrekvens (ω = 2 · π · f)", "– standardformel", "",
         {{"omega", "Vinkelfrekvens", "rad/s"}, {"f", "Frekvens", "Hz"}},
         "2*PI*f"},  // 110
        {"acSS", topicElLaere, "Spids-spids-værdi (U_ss = 2 · U_max)", "– standardformel", "",
         {{"Uss", "Spids-spids-værdi", "V"}, {"Umax", "Maksimalværdi (peak)", "V"}},
         "2*Umax"},  // 111
        {"acMid", topicElLaere, "Middelværdi (U_mid = 2 / π · U_max)", "– standardformel", "",
         {{"Umid", "Middelværdi (ensrettet)", "V"}, {"Umax", "Maksimalværdi (peak)", "V"}},
         "2*Umax/PI"},  // 112
        {"acForm", topicElLaere, "Formfaktor (U_eff = 1,11 · U_mid)", "– standardformel", "",
         {{"Ueff", "Effektværdi", "V"}, {"Umid", "Middelværdi (ensrettet)", "V"}},
         "PI/(2*sqrt(2))*Umid"},  // 113
        {"acInst", topicElLaere, "Øjebliksværdi (u = U_max · sin α)", "– standardformel", "",
         {{"u_t", "Øjebliksværdi (spændingen lige nu)", "V"}, {"Umax", "Maksimalværdi (peak)", "V"}, {"alpha", "Vinkel på kurven", "°"}},
         "Umax*sin(alpha)"},  // 114
        {"acVinkel", topicElLaere, "Vinkel til et tidspunkt (α = 360° · f · t)", "– standardformel", "",
         {{"alpha", "Vinkel på kurven", "°"}, {"f", "Frekvens", "Hz"}, {"t_s", "Tid fra kurvens start", "s"}},
         "360*f*t_s"},  // 115
        {"instRe", topicElLaere, "Overgangsmodstand til jord (R_e = U_L / IΔn)", "– standardformel", "",
         {{"R_e", "Største tilladte overgangsmodstand til jord", "Ω"}, {"U_L", "Tilladt berøringsspænding", "V"}, {"I_dn", "RCD'ens mærkeudløserstrøm", "A"}},
         "U_L/I_dn"},  // 116
        {"instIa", topicElLaere, "Udløsestrøm for en automatsikring (I_a = k · I_n)", "– standardformel", "",
         {{"I_a", "Udløsestrøm (hurtig udkobling)", "A"}, {"k_a", "Karakteristikfaktor (B = 5, C = 10, D = 20)", ""}, {"I_n", "Sikringens mærkestrøm", "A"}},
         "k_a*I_n"},  // 117
        {"instZs", topicElLaere, "Største sløjfeimpedans (Z_s = U_0 / I_a)", "– standardformel", "",
         {{"Z_s", "Største tilladte sløjfeimpedans", "Ω"}, {"U_0", "Spænding fase–jord (230 V)", "V"}, {"I_a", "Udløsestrøm for beskyttelsen", "A"}},
         "U_0/I_a"},  // 118
    };
}

}  // namespace fl::tables
