// The route table. A new page is one row here (and its factory in window/routes.cpp).
#include "formulas/nav.h"

#include <string>
#include <utility>

namespace fl {

namespace {

// Shapes several icons share.
const std::string circuitFrame =
    "<path d=\"M6 10h10m8 0h18v24H6V10\"/><rect x=\"16\" y=\"6\" width=\"8\" height=\"8\"/>";
const std::string battery = "<path d=\"M30 22v4m-4-2h8\"/><path d=\"M3 20h6M5 24h2\"/>";
const std::string guideSteps =
    "<path d=\"M12 22h8M12 28h12M12 34h6\"/><path d=\"M34 20a4 4 0 1 1 4 4v3\"/><path d=\"M38 31v2\"/>";
const std::string smallWave = "<path d=\"M30 40c2-5 4-5 6 0s4 5 6 0\"/>";
const std::string cableIcon =
    "<path d=\"M4 18c10 0 10 12 20 12s10-12 20-12\"/><circle cx=\"24\" cy=\"30\" r=\"6\"/><circle cx=\"24\" "
    "cy=\"30\" r=\"2\"/>";
const std::string boltIcon = "<path d=\"M27 6 14 26h9l-3 16 14-22h-9z\"/>";
const std::string installIcon =
    "<path d=\"M14 6v10M26 6v10M8 16h24v8a12 12 0 0 1-24 0z\"/><path d=\"M20 36v8\"/><path d=\"M36 30h8M36 "
    "22h8M36 38h8\" stroke-dasharray=\"2 3\"/>";
const std::string formulaSheet =
    "<rect x=\"10\" y=\"6\" width=\"28\" height=\"36\" rx=\"3\"/><path d=\"M16 16h16M16 24h16M16 32h10\"/>";

constexpr HomePlace most = HomePlace::mostUsed;
constexpr HomePlace grouped = HomePlace::inGroup;

// A row written with its fields named: route(id, title), then each field the row has, named as
// in RouteRow; a field left out is empty (on no home section).
class RouteRowWriter {
public:
    RouteRowWriter(std::string id, std::string title)
    {
        row_.id = std::move(id);
        row_.title = std::move(title);
    }
    RouteRowWriter& keywords(std::string text) { return set(&RouteRow::keywords, std::move(text)); }
    RouteRowWriter& group(std::string id) { return set(&RouteRow::group, std::move(id)); }
    RouteRowWriter& feature(std::string id) { return set(&RouteRow::feature, std::move(id)); }
    RouteRowWriter& home(HomePlace place)
    {
        row_.home = place;
        return *this;
    }
    RouteRowWriter& description(std::string html) { return set(&RouteRow::description, std::move(html)); }
    RouteRowWriter& icon(std::string svg) { return set(&RouteRow::icon, std::move(svg)); }
    RouteRowWriter& crumb(std::string text) { return set(&RouteRow::crumb, std::move(text)); }
    RouteRowWriter& pageTitle(std::string text) { return set(&RouteRow::pageTitle, std::move(text)); }
    RouteRowWriter& pdfTitle(std::string text) { return set(&RouteRow::pdfTitle, std::move(text)); }
    operator RouteRow() const { return row_; }

private:
    RouteRowWriter& set(std::string RouteRow::*field, std::string text)
    {
        row_.*field = std::move(text);
        return *this;
    }
    RouteRow row_;
};

RouteRowWriter route(std::string id, std::string title)
{
    return RouteRowWriter(std::move(id), std::move(title));
}

}  // namespace

const std::string& formulaIcon()
{
    return formulaSheet;
}

const std::vector<RouteRow>& routeRows()
{
    static const std::vector<RouteRow> entries{
        route("udregnere", "Udregnere – vælg emne")
            .keywords("udregnere udregner beregner alle formler emner jævnstrøm vekselstrøm serie parallel blandet "
                      "trefaset motor energi matematik")
            .group("n_udr")
            .feature("udregnere")
            .home(most)
            .description("Alle udregnere, ordnet efter emne – skriv det du kender, så regner programmet resten")
            .icon(formulaSheet),
        route("kreds", "Tegn et kredsløb – jævnstrøm")
            .keywords("tegn diagram kredsløb strømkreds serie parallel blandet jævnstrøm dc modstand")
            .group("n_dc")
            .feature("kreds")
            .home(most)
            .description("Modstande og jævnstrøm – hele udregningen, også baglæns")
            .icon(circuitFrame + battery),
        route("kredsac", "Tegn et kredsløb – vekselstrøm")
            .keywords(
                "tegn diagram kredsløb strømkreds serie parallel blandet vekselstrøm ac spole kondensator impedans")
            .group("n_ac")
            .feature("kreds")
            .home(most)
            .description("R, L og C med vekselstrøm – hele udregningen, også baglæns")
            .icon(circuitFrame + battery + smallWave),
        route("kredsguide", "Kredsløb – fremgangsmåde, jævnstrøm")
            .keywords("fremgangsmåde formler rækkefølge kredsløb vejledning hvordan hvorfor jævnstrøm dc")
            .group("n_dc")
            .feature("kredsguide")
            .home(most)
            .description("Jævnstrøm – kun formlerne i rækkefølge med forklaring, så du regner selv")
            .icon(circuitFrame + guideSteps),
        route("kredsguideac", "Kredsløb – fremgangsmåde, vekselstrøm")
            .keywords(
                "fremgangsmåde formler rækkefølge kredsløb vejledning hvordan hvorfor vekselstrøm ac spole kondensator")
            .group("n_ac")
            .feature("kredsguide")
            .home(most)
            .description("Vekselstrøm – kun formlerne i rækkefølge med forklaring, så du regner selv")
            .icon(circuitFrame + guideSteps + smallWave),
        route("trafo", "Transformer")
            .keywords("transformer omsætningsforhold vindinger formelhjul primær sekundær")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Diagram og formelhjul – skriv det kendte, find resten")
            .icon("<path d=\"M4 8h10v4a3 3 0 0 1 0 6a3 3 0 0 1 0 6a3 3 0 0 1 0 6v4H4M44 8H34v4a3 3 0 0 0 0 6a3 3 0 0 0 "
                  "0 6a3 3 0 0 0 0 6v4h10\"/><path d=\"M22 6v36M26 6v36\"/>")
            .crumb("Værktøj · formelsamling s. 9 og formelhjulet"),
        route("trefase", "Trefaset (stjerne / trekant)")
            .keywords("trefaset 3-faset stjerne trekant y delta netspænding fasespænding fejl")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Stjerne og trekant, omkobling og fejl")
            .icon("<path d=\"M24 6v12M24 18L10 38M24 18l14 20\"/><rect x=\"21\" y=\"9\" width=\"6\" "
                  "height=\"8\"/><circle cx=\"24\" cy=\"18\" r=\"2\"/>")
            .crumb("Værktøj · YΔ-arket (symmetrisk belastning)")
            .pageTitle("Trefaset belastning – stjerne og trekant")
            .pdfTitle("Trefaset"),
        route("motor", "Motor (mærkeplade)")
            .keywords("motor mærkeplade asynkronmotor omdrejningstal slip moment startstrøm stjerne trekant start "
                      "virkningsgrad")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Mærkeplade: strøm, η, slip, moment og startstrøm")
            .icon("<circle cx=\"20\" cy=\"24\" r=\"14\"/><path d=\"M34 24h12M13 30V18l7 8 7-8v12\"/>")
            .crumb("Værktøj · standardformler – står ikke i klassens formelsamling")
            .pdfTitle("Motor"),
        route("komp", "Kompensering")
            .keywords("kompensering faseforbedring kondensator cos phi")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Find kondensatoren til en bedre cos φ")
            .icon("<path d=\"M4 24h16m8 0h16M20 12v24M28 12v24\"/>")
            .crumb("Værktøj")
            .pageTitle("Kompensering (faseforbedring)"),
        route("kabel", "Kabeldimensionering")
            .keywords("kabel tværsnit spændingsfald dimensionering ledning")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Find tværsnittet ud fra spændingsfaldet")
            .icon(cableIcon)
            .crumb("Værktøj · formelsamling s. 6")
            .pageTitle("Kabeldimensionering (spændingsfald)"),
        route("ac", "Vekselstrømskreds (R, L, C i serie)")
            .keywords("vekselspænding rlc spole kondensator impedans serie")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("R, L og C i serie – alt på én gang")
            .icon("<path d=\"M2 24c5-14 9-14 14 0s9 14 14 0\"/><rect x=\"32\" y=\"20\" width=\"12\" height=\"8\"/>")
            .crumb("Formelsamling s. 10–20")
            .pageTitle("Vekselstrømskreds: R, L og C i serie")
            .pdfTitle("Vekselstrømskreds"),
        route("res", "Modstande i serie / parallel")
            .keywords("modstand serie parallel forbindelse")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Hurtig udregning af R<sub>total</sub>")
            .icon("<path d=\"M2 24h8m28 0h8\"/><rect x=\"10\" y=\"18\" width=\"28\" height=\"12\"/>")
            .crumb("Formelsamling s. 3–4")
            .pdfTitle("Modstande"),
        route("acdemo", "Vekselstrøm – interaktiv")
            .keywords("demo interaktiv skyder sinus visor resonans vekselstrøm")
            .group("n_tools")
            .feature("vaerktoj")
            .home(grouped)
            .description("Skru på R, L, C og f – og se kurverne ændre sig")
            .icon(
                "<path d=\"M2 24c5-16 9-16 14 0s9 16 14 0s9-16 14 0\"/><path d=\"M2 24h44\" stroke-dasharray=\"2 3\"/>")
            .crumb("Værktøj"),
        route("sf1", "Spændingsfald 1-faset")
            .keywords("spændingsfald 1-faset enfaset fase nul kabel reaktans modstand pr km nkt dimensionering procent")
            .group("n_dim")
            .feature("vaerktoj")
            .home(grouped)
            .description("Spændingsfald i volt og procent med R og X fra kabeltabellen")
            .icon(cableIcon)
            .crumb("Dimensionering")
            .pdfTitle("Spaendingsfald 1-faset"),
        route("sf3", "Spændingsfald 3-faset")
            .keywords("spændingsfald 3-faset trefaset kabel reaktans modstand pr km nkt dimensionering procent")
            .group("n_dim")
            .feature("vaerktoj")
            .home(grouped)
            .description("Spændingsfald mellem to faser med R og X fra kabeltabellen")
            .icon(cableIcon)
            .crumb("Dimensionering")
            .pdfTitle("Spaendingsfald 3-faset"),
        route("ikmax", "Ik max (kortslutningsstrøm)")
            .keywords("ik max kortslutningsstrøm største gruppetavle kabelskab stikledning brydeevne impedans fr")
            .group("n_dim")
            .feature("vaerktoj")
            .home(grouped)
            .description("Største kortslutningsstrøm i gruppetavlen")
            .icon(boltIcon)
            .crumb("Dimensionering")
            .pageTitle("Ik max (største kortslutningsstrøm)")
            .pdfTitle("Ik max"),
        route("ikmin", "Ik min (kortslutningsstrøm)")
            .keywords("ik min kortslutningsstrøm mindste gruppetavle brugsgenstand stikledning gruppeledning udløsning "
                      "automatsikring fr")
            .group("n_dim")
            .feature("vaerktoj")
            .home(grouped)
            .description("Mindste kortslutningsstrøm i tavlen og ved brugsgenstanden")
            .icon(boltIcon + "<path d=\"M8 44h32\"/>")
            .crumb("Dimensionering")
            .pageTitle("Ik min (mindste kortslutningsstrøm)")
            .pdfTitle("Ik min"),
        route("opgaver", "Opgaver fra læreren")
            .keywords("opgaver lærer aflevering klasse lektie")
            .group("n_ov")
            .feature("opgaver")
            .description("Opgaver, din lærer har sendt til klassen – åbn, regn og aflever")
            .icon("<path d=\"M10 6h22l8 8v28H10z\"/><path d=\"M32 6v8h8\"/><path d=\"M16 22h16M16 28h16M16 "
                  "34h10\"/><path d=\"M6 14l4 4 6-8\"/>"),
        route("ovelser", "Øvelser")
            .keywords("øvelse øvelser opgaver træning eksamen quiz test")
            .group("n_ov")
            .feature("ovelser")
            .home(most)
            .description("Tilfældige opgaver med svar-tjek og tips")
            .icon("<path d=\"M8 8h26l6 6v26H8z\"/><path d=\"M14 20l4 4 8-8M14 32h18\"/>"),
        route("tekstopgaver", "Tekstopgaver")
            .keywords("tekstopgaver opgaver tekst flere trin prøve eksamen delopgaver")
            .group("n_ov")
            .feature("tekstopgaver")
            .home(grouped)
            .description("Opgaver som til prøven – find tallene i teksten og regn flere trin")
            .icon("<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 16h12M16 22h16M16 28h16M16 34h10M30 4v8h8\"/>"),
        route("eksamen", "Eksamen")
            .keywords("eksamen prøve test tid point")
            .group("n_ov")
            .feature("eksamen")
            .description("Opgaver på tid med point og gennemgang")
            .icon("<circle cx=\"24\" cy=\"26\" r=\"16\"/><path d=\"M24 26V16M24 26l7 5M20 4h8\"/>"),
        route("statistik", "Statistik")
            .keywords("statistik resultater svage emner fremskridt point")
            .group("n_ov")
            .feature("statistik")
            .home(grouped)
            .description("Se hvilke emner du har styr på – og hvilke du skal øve")
            .icon("<path d=\"M6 42h36M12 38V26M21 38V14M30 38V22M39 38V30\"/>"),
        route("opgaveark", "Opgaveark (PDF)")
            .keywords("opgaveark udskriv pdf opgaver papir facit lektier")
            .group("n_ov")
            .feature("opgaveark")
            .home(grouped)
            .description("Print opgaver at regne på papir – med facit bagerst")
            .icon("<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 18h16M16 25h16M16 32h8M30 4v8h8\"/><path d=\"M27 "
                  "36l3 3 6-7\"/>"),
        route("formelkort", "Formelkort")
            .keywords("formelkort flashcards huske lære udenad kort gentagelse")
            .group("n_ov")
            .feature("formelkort")
            .home(grouped)
            .description("Lær formlerne udenad med kort, der kommer igen")
            .icon("<rect x=\"4\" y=\"14\" width=\"30\" height=\"22\" rx=\"3\"/><path d=\"M12 9h29a3 3 0 0 1 3 3v19M11 "
                  "25h16\"/>"),
        route("finder", "Formelfinder")
            .keywords("formelfinder find formel emne emner oversigt jævnstrøm vekselstrøm serie parallel blandet "
                      "trefaset motor")
            .group("n_help")
            .feature("udregnere")
            .home(grouped)
            .description("Klik dig frem til emnet og se alle formlerne til det")
            .icon("<circle cx=\"20\" cy=\"20\" r=\"12\"/><path d=\"M29 29l12 12M14 20h12M20 14v12\"/>"),
        route("ordliste", "Ordliste")
            .keywords("ordliste begreber forklaring betydning")
            .group("n_help")
            .feature("ordliste")
            .home(grouped)
            .icon("<path d=\"M8 6h24a6 6 0 0 1 6 6v30H14a6 6 0 0 1-6-6z\"/><path d=\"M8 36a6 6 0 0 1 6-6h24M16 "
                  "14h14M16 20h10\"/>"),
        route("install", "Installation: farver, IP og symboler")
            .keywords("installation ledningsfarver farver ledere fase nul jord pe pen grøn gul ip ipkode "
                      "kapslingsklasse tæthedsklasse vand støv symboler el-symboler diagram badeværelse")
            .group("n_help")
            .feature("install")
            .home(grouped)
            .icon(installIcon),
        route("insttest", "Test af installation")
            .keywords("test verifikation afprøvning installationstester isolationstest isolationsmodstand kontinuitet "
                      "rcd fejlstrømsafbryder hpfi jordsløjfe sløjfeimpedans overgangsmodstand jordmodstand polaritet "
                      "fasefølge spændingsfald metrel")
            .group("n_help")
            .feature("insttest")
            .home(grouped)
            .description("De otte prøver ved verifikation: hvad, hvorfor, grænser og sådan gør du")
            .icon(installIcon),
        route("minform", "Min formelsamling (PDF)")
            .keywords("formelsamling pdf udskriv egne formler")
            .group("n_help")
            .feature("minform")
            .home(grouped)
            .icon("<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 22h16M16 28h16M16 34h10M30 4v8h8\"/>"),
        route("minedata", "Gem og hent mine data")
            .keywords("gem hent data backup sikkerhedskopi fil statistik formelkort flyt computer")
            .group("n_help")
            .home(grouped)
            .icon("<path d=\"M24 6v24M15 21l9 9 9-9\"/><path d=\"M8 32v8h32v-8\"/>"),
        route("calc", "Lommeregner")
            .keywords("lommeregner regne")
            .group("n_small")
            .feature("calc")
            .home(grouped)
            .icon("<rect x=\"10\" y=\"4\" width=\"28\" height=\"40\" rx=\"3\"/><path d=\"M16 10h16v8H16zM16 26h2M23 "
                  "26h2M30 26h2M16 33h2M23 33h2M30 33h2\"/>"),
        route("enheder", "Enhedsomregner")
            .keywords("enheder omregn præfiks kwh joule mm2 diameter grader radianer")
            .group("n_small")
            .feature("smaa")
            .home(grouped)
            .icon("<path d=\"M6 16h30l-6-6M42 32H12l6 6\"/>")
            .crumb("Småværktøj"),
        route("farve", "Modstandens farvekode")
            .keywords("farvekode modstand farver ringe")
            .group("n_small")
            .feature("smaa")
            .home(grouped)
            .icon("<path d=\"M2 24h8m28 0h8\"/><rect x=\"10\" y=\"17\" width=\"28\" height=\"14\" rx=\"5\"/><path "
                  "d=\"M16 17v14M22 17v14M28 17v14M33 17v14\"/>")
            .crumb("Småværktøj"),
        route("energi", "Energi og pris")
            .keywords("energi pris kwh forbrug besparelse tilbagebetaling")
            .group("n_small")
            .feature("smaa")
            .home(grouped)
            .description("kWh, pris, besparelse og tilbagebetaling")
            .icon("<path d=\"M26 4L12 28h12l-4 16 16-26H24z\"/>")
            .crumb("Småværktøj · standardformler"),
        route("tri", "Retvinklet trekant")
            .keywords("retvinklet trekant trigonometri")
            .group("n_small")
            .feature("smaa")
            .home(grouped)
            .icon("<path d=\"M8 40h32L8 10z\"/><path d=\"M8 34h6v6\"/>")
            .crumb("Formelsamling s. 22–25")
            .pdfTitle("Trekant"),
        route("vec", "Læg vektorer sammen")
            .keywords("vektor sum komposant")
            .group("n_small")
            .feature("smaa")
            .home(grouped)
            .icon("<path d=\"M6 42L36 12\"/><path d=\"M26 12h10v10\"/><path d=\"M6 42h30\" stroke-dasharray=\"3 3\"/>")
            .crumb("Formelsamling s. 26")
            .pdfTitle("Vektorer"),
        route("hjem", "Forside").keywords("forside start hjem"),
        route("laast", "Slået fra af din lærer"),
    };
    return entries;
}

}  // namespace fl
