/*
 * Defines the circuit and floor-plan symbol tables, each body a string of SVG elements in a 120 x
 * 60 box. Shared pieces are joined with extra strokes, and planSymbolBody later wraps a body in a
 * group that sets line width, colour and no fill. The strings and tables are set up at program
 * start in the order they stand here, so a piece must come before the table that copies it.
 * Initialisers in other source files cannot count on the tables being filled yet. svgPath writes
 * only path data, so pieces with attributes of their own are spelled out as raw tags.
 */
#include "reference/content/symbols.h"

namespace fl {

namespace {

// Shared bodies, defined before the tables that copy them.
const std::string resistorBody = svgPath("M4 30h31M85 30h31") + "<rect x=\"35\" y=\"21\" width=\"50\" height=\"18\"/>";
// Four half circles between two leads: 4 + 21 = 25, then 4 × 17.5 = 70 brings x to 95, and the
// last 21 ends at 116. The radius 8.75 is half of 17.5, and sweep flag 1 bends each arc upwards,
// to y 21.25. The core line of coilFe runs from 25 to 95 at y 13, so it spans the arcs and clears
// them; change the arcs and that line has to follow.
const std::string coilBody =
    svgPath("M4 30h21a8.75 8.75 0 0 1 17.5 0a8.75 8.75 0 0 1 17.5 0a8.75 8.75 0 0 1 17.5 0a8.75 8.75 0 0 1 17.5 0h21");
// The left lead ends at x 48 on the triangle's base, and its tip at x 72 touches the bar. The
// triangle is a path of its own, closed with Z, and stays an outline because the group has no
// fill.
const std::string diodeBody = svgPath("M4 30h44M72 16v28M72 30h44") + "<path d=\"M48 16L72 30L48 44Z\"/>";
// The blade rises from (40, 30) to (80, 13), 17 above the start of the right lead, so the contact
// reads as open. The nc symbol draws its own blade: at x 80 it has reached y 20, where it crosses
// the stub from 30 up to 14 and so reads as closed. The dashed stem of push starts at y 21 because
// this blade passes x 60 at 21.5.
const std::string contactBody = svgPath("M4 30h36M40 30L80 13M80 30h36");
// Its own stroke-width of 3 overrides the 2.2 inherited from the group, so the wall stands out
// from the symbol. Symbols on a wall put this piece first and grow upwards from y 50.
const std::string wall = "<path d=\"M10 50h100\" stroke-width=\"3\"/>";

// Floor-plan pieces.
const std::string halfCircle = "<path d=\"M40 30a20 20 0 0 1 40 0\"/>";
// The circle spans y 28 to 40, so the stem M60 50V40 ends on its lower edge instead of running
// through it. Levers start inside the circle at (60, 32).
const std::string switchCircle = "<circle cx=\"60\" cy=\"34\" r=\"6\"/>";

}  // namespace

// Leads mostly run along y 30 between x 4 and 116 and stop where the shape begins, as in motor: 4
// + 34 = 38 = 60 − 22. The lamp's cross ends on its circle, since 14 / √2 is about 9.9 and gives
// 50.1 and 69.9. Texts carry only a position, plus a font-size where 15 is too large; a tag must
// begin with "<text " and a dot must say class="fillc" exactly, or planSymbolBody will not style
// it.
const std::vector<SymbolInfo> symbolLibrary = {
    {"res", "Modstand", "Ohmsk modstand R. Rektanglet er det europæiske symbol (zigzag er amerikansk).", resistorBody},
    {"vres", "Variabel modstand", "Pilen gennem symbolet betyder, at værdien kan ændres.",
     resistorBody + svgPath("M40 50L80 10M80 10l-9 2M80 10l-2 9")},
    {"coil", "Spole", "Induktans L – fx en vikling eller en drosselspole.", coilBody},
    {"coilFe", "Spole med jernkerne", "Stregen over buerne er jernkernen.", coilBody + svgPath("M25 13h70")},
    {"cap", "Kondensator", "Kapacitet C – to plader med isolation imellem.",
     svgPath("M4 30h50M54 12v36M66 12v36M66 30h50")},
    {"pcap", "Elektrolytkondensator", "Har plus og minus – den skal vendes rigtigt.",
     svgPath("M4 30h50M54 12v36M66 12v36M66 30h50") + "<text x=\"43\" y=\"14\">+</text>"},
    {"diode", "Diode", "Lader kun strømmen løbe i pilens (trekantens) retning.", diodeBody},
    {"led", "Lysdiode (LED)", "En diode, der lyser – pilene viser lyset, der kommer ud.",
     diodeBody + svgPath("M62 13l9-9m0 0h-6m6 0v6M72 17l9-9m0 0h-6m6 0v6")},
    {"lamp", "Lampe", "Lampe eller glødelampe – en cirkel med et kryds.",
     svgPath("M4 30h42M74 30h42M50.1 20.1l19.8 19.8M69.9 20.1l-19.8 19.8") + "<circle cx=\"60\" cy=\"30\" r=\"14\"/>"},
    {"fuse", "Sikring", "Afbryder kredsen, hvis strømmen bliver for stor. Rektangel med en streg igennem.",
     svgPath("M4 30h112") + "<rect x=\"35\" y=\"21\" width=\"50\" height=\"18\"/>"},
    {"no", "Sluttekontakt", "Åben i hvilestilling – slutter, når den bliver påvirket (arbejdskontakt).", contactBody},
    {"nc", "Brydekontakt", "Sluttet i hvilestilling – bryder, når den bliver påvirket (hvilekontakt).",
     svgPath("M4 30h36M40 30L88 18M80 30h36M80 30V14")},
    {"push", "Trykknap (sluttende)", "Slutter kun, så længe der trykkes.",
     contactBody + "<path d=\"M60 21V9\" stroke-dasharray=\"3 3\"/>" + svgPath("M52 9h16M52 9v5M68 9v5")},
    {"co", "Skiftekontakt", "Skifter strømmen mellem to ledninger – fx i en korrespondanceafbryder.",
     svgPath("M4 30h36M40 30L80 42M80 16h36M80 42h36")},
    {"batt", "Batteri / jævnspændingskilde", "Den lange streg er plus (+), den korte og tykke er minus.",
     svgPath("M4 30h50M54 12v36M66 30h50") +
         "<path d=\"M66 21v18\" stroke-width=\"5\"/><text x=\"44\" y=\"12\">+</text>"},
    {"acsrc", "Vekselspændingskilde", "Kilde med vekselspænding – bølgen (~) viser AC.",
     svgPath("M4 30h40M76 30h40M50 30c3-8 7-8 10 0s7 8 10 0") + "<circle cx=\"60\" cy=\"30\" r=\"16\"/>"},
    {"earth", "Jord", "Forbindelse til jord.", svgPath("M60 4v26M42 30h36M48 38h24M54 46h12")},
    {"pe", "Beskyttelsesjord (PE)", "Tilslutning af beskyttelseslederen – jordsymbolet i en cirkel.",
     svgPath("M60 2v24M48 26h24M52 33h16M56 40h8") + "<circle cx=\"60\" cy=\"32\" r=\"15\"/>"},
    {"meters", "Måleinstrumenter", "A = amperemeter (sidder i serie), V = voltmeter (sidder parallelt), W = wattmeter.",
     "<circle cx=\"22\" cy=\"30\" r=\"13\"/><circle cx=\"60\" cy=\"30\" r=\"13\"/><circle cx=\"98\" cy=\"30\" "
     "r=\"13\"/>"
     "<text x=\"22\" y=\"31\">A</text><text x=\"60\" y=\"31\">V</text><text x=\"98\" y=\"31\">W</text>"},
    {"motor", "Motor", "M i en cirkel. 3~ betyder trefaset vekselstrøm.",
     svgPath("M4 30h34M82 30h34") +
         "<circle cx=\"60\" cy=\"30\" r=\"22\"/><text x=\"60\" y=\"24\">M</text><text x=\"60\" y=\"41\" "
         "font-size=\"12\">3~</text>"},
    {"gen", "Generator", "G i en cirkel – laver spænding, når den drejes rundt.",
     svgPath("M4 30h34M82 30h34") + "<circle cx=\"60\" cy=\"30\" r=\"22\"/><text x=\"60\" y=\"31\">G</text>"},
    {"trafo", "Transformer", "To cirkler, der går ind over hinanden (enstregsdiagram).",
     svgPath("M4 30h28M88 30h28") + "<circle cx=\"50\" cy=\"30\" r=\"18\"/><circle cx=\"70\" cy=\"30\" r=\"18\"/>"},
    {"relay", "Relæ- eller kontaktorspole", "Spolen, der trækker kontakterne, når der kommer strøm på.",
     svgPath("M4 30h38M78 30h38") + "<rect x=\"42\" y=\"17\" width=\"36\" height=\"26\"/>"},
    {"node", "Forbindelse og krydsning",
     "Med prik (til højre): ledningerne er forbundet. Uden prik (til venstre): de krydser bare hinanden.",
     svgPath("M6 30h46M29 8v44M68 30h46M91 8v44") + "<circle class=\"fillc\" cx=\"91\" cy=\"30\" r=\"4.5\"/>"},
};

// The socket's half circle has its flat side at y 30, where the earth bar of stikj runs across it
// from x 40 to 80. The ticks of korr start on its levers: from (60, 32) a lever passes (70, 22),
// and the tick leaves there at a right angle. Symbols that belong to a ceiling or a cable route
// leave out the wall.
const std::vector<SymbolInfo> planSymbols = {
    {"stik", "Stikkontakt",
     "Halvcirklen vender ind mod rummet, stregen går til væggen. Et tal ved symbolet er antallet af udtag.",
     wall + svgPath("M60 50V30") + halfCircle},
    {"stikj", "Stikkontakt med jord",
     "Som stikkontakten, men med en streg på tværs: udtaget har beskyttelsesleder (jord).",
     wall + svgPath("M60 50V30M40 30h40") + halfCircle},
    {"stik2", "Dobbelt stikkontakt", "To udtag i samme dåse – vist med tallet 2 eller to streger.",
     wall + svgPath("M60 50V30M48 20l-6-9M72 20l6-9") + halfCircle},
    {"afb", "Afbryder (enpolet)",
     "Cirklen er afbryderen, stregen viser, hvor den afbryder. Én streg = én afbryder, der tænder ét lys.",
     wall + svgPath("M60 50V40M60 32l16-16") + switchCircle},
    {"korr", "Korrespondanceafbryder",
     "To afbrydere, der styrer det samme lys fra to steder (fx begge ender af en gang). To skrå streger med "
     "tværstreg.",
     wall + svgPath("M60 50V40M60 32l16-16M60 32l-16-16M70 22l6 6M50 22l-6 6") + switchCircle},
    {"kron", "Kronafbryder (dobbelt)",
     "Én afbryder med to vipper, der tænder to lys hver for sig – to streger fra samme cirkel.",
     wall + svgPath("M60 50V40M60 32l16-16M60 32l-16-16") + switchCircle},
    {"tryk", "Trykknap (impulstryk)",
     "En cirkel med en prik: en knap, der kun slutter, mens der trykkes – fx til et impulsrelæ eller en "
     "dørklokke.",
     wall + svgPath("M60 50V40") +
         "<circle cx=\"60\" cy=\"34\" r=\"6\"/><circle class=\"fillc\" cx=\"60\" cy=\"34\" r=\"2.2\"/>"},
    {"daemp", "Lysdæmper", "Afbryder med en pil igennem – lyset kan dæmpes.",
     wall + svgPath("M60 50V40M60 32l16-16M46 46l32-26M78 20l-7 1M78 20l-1 7") + switchCircle},
    {"lampe", "Lampeudtag (loft)", "Krydset er udtaget til en lampe i loftet. Stregen fra krydset går til afbryderen.",
     svgPath("M46 16l28 28M74 16l-28 28")},
    {"vlampe", "Væglampe", "Lampeudtag på væggen – krydset sidder på en streg ind til væggen.",
     wall + svgPath("M60 50V36M48 14l24 24M72 14l-24 24")},
    {"lysror", "Lysstofarmatur", "Et aflangt armatur: en streg med kryds i enderne eller et rektangel.",
     svgPath("M20 30h80M20 22v16M100 22v16") + "<rect x=\"28\" y=\"24\" width=\"64\" height=\"12\"/>"},
    {"tavle", "Tavle (gruppetavle)", "Et rektangel med skrå streger: tavlen med sikringer og fejlstrømsafbrydere.",
     wall + "<rect x=\"30\" y=\"16\" width=\"60\" height=\"24\"/>" +
         svgPath("M30 40l14-24M44 40l14-24M58 40l14-24M72 40l14-24")},
    {"daase", "Samledåse",
     "En cirkel på ledningsvejen, hvor ledningerne samles. Åben cirkel = dåse i loft, med prik = dåse med "
     "afgreninger.",
     svgPath("M10 30h38M72 30h38") + "<circle cx=\"60\" cy=\"30\" r=\"12\"/>"},
    {"kabel", "Ledningsvej",
     "Fuldt optrukket = synlig eller i loft; stiplet = skjult i væg eller gulv. Små skråstreger angiver antal "
     "ledere.",
     svgPath("M10 22h100") + "<path d=\"M10 40h100\" stroke-dasharray=\"8 6\"/>" +
         svgPath("M52 14l8 16M58 14l8 16M64 14l8 16")},
    {"data", "Data- eller telefonudtag",
     "En trekant på væggen – netværk, telefon eller antenne. Et bogstav fortæller typen (D, T, TV).",
     wall + svgPath("M60 50V36M44 36h32L60 14Z")},
    {"term", "Termostat / føler", "En cirkel med et θ eller t – fx til gulvvarme eller en varmepumpe.",
     wall + svgPath("M60 50V42") +
         "<circle cx=\"60\" cy=\"30\" r=\"12\"/><text x=\"60\" y=\"31\" font-size=\"13\">θ</text>"},
};

}  // namespace fl
