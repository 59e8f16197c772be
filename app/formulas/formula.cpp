#include "formulas/formula.h"

#include <stdexcept>

#include "core/config.h"
#include "core/strings.h"
#include "formulas/examples.h"
#include "formulas/formula_tables.h"

namespace fl {

const std::string topicElLaere = "El-lære";
const std::string topicMatematik = "Matematik";
const std::string topicTrefaset = "Trefaset";
const std::string sourceStandard = "– standardformel";
const std::string sourceYD = "YΔ-arket";

Formula::Formula(const std::string& id, const std::string& topic, const std::string& title, const std::string& source,
                 const std::string& keywords, const std::string& figure, std::vector<FormulaVar> vars,
                 std::vector<std::pair<std::string, std::string>> forms, const std::string& note)
    : id(id),
      topic(topic),
      title(title),
      source(source),
      keywords(keywords),
      figure(figure),
      note(note),
      vars(std::move(vars)),
      forms(std::move(forms))
{
}

namespace {

struct GroupRow {
    const char* group;
    const char* ids;  // separated by single spaces
};

// Walked in order; the two passes after it move the AC-voltage quantities and the motors.
const GroupRow groupTable[] = {
    {"Jævnstrøm", "ohm power powerR powerU par2 formod shunt wire qd vd1 vd2 vd3"},
    {"Batteri", "batt battE ik cells"},
    {"Vekselstrøm", "eff XL XC ZRL ZRC ZRLC Zcoil URL URC URLC ULX UCX cosZ cosU cosP phi Pac Qac SPQ QX QUI reson"},
    {"Parallel vekselstrøm", "pRL pRC pRLC pcos"},
    {"Transformer", "trU trI trR S"},
    {"Kompensering", "kompQ kompC"},
    {"Energi og pris", "enE enJ enAar enPris enBes enTilb enEta"},
    {"Stjerne og trekant", "tfUY tfID tfR tfPDY tfIDY"},
    {"Trefaset effekt", "tfS tfP tfQ tfPf tfSf tfQf"},
    {"Fejl", "tfFY tfFD1 tfFD2 tfHalf tf23"},
    {"Trekanter og trigonometri", "pyth sinV cosV tanV t45 t30h t30l"},
    {"Arealer", "triA triS heron trap paral rect rhomb square"},
    {"Polygoner", "polyV polyS polyA"},
    {"Cirkler", "circO circA circAd arc sector segment"},
    {"Vektorer", "vecL vecX vecY"},
    {"Installationstest", "instRe instIa instZs"},
};

void setGroup(std::vector<Formula>& all, const std::string& ids, const std::string& group)
{
    for (const std::string& id : app::splitString(ids, ' '))
        for (Formula& f : all)
            if (f.id == id) f.group = group;
}

void assignGroups(std::vector<Formula>& all)
{
    for (const GroupRow& row : groupTable) setGroup(all, row.ids, row.group);
    setGroup(all, "eff acT acW acSS acMid acForm acInst acVinkel", "Vekselspænding");
    for (Formula& f : all)
        if (app::startsWith(f.id, "mot")) f.group = "Motorer";
}

}  // namespace

std::vector<Formula> buildFormulas()
{
    std::vector<tables::RecordRow> records = tables::recordRows();
    std::vector<tables::FormsRow> stored = tables::formsRows();
    if (records.size() != stored.size()) throw std::logic_error("formula tables differ in length");

    std::vector<Formula> all;
    all.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        tables::RecordRow& r = records[i];
        tables::FormsRow& s = stored[i];
        if (s.id != r.id) throw std::logic_error("formula tables out of step at " + r.id);

        std::vector<std::pair<std::string, std::string>> forms;
        forms.reserve(1 + s.stored.size());
        forms.emplace_back(r.vars.front().symbol, r.mainForm);
        for (auto& form : s.stored) forms.push_back(std::move(form));

        Formula& f = all.emplace_back(r.id, r.topic, r.title, r.source, s.keywords, r.figure, std::move(r.vars),
                                      std::move(forms), tables::noteFor(r.id));
        tables::applyExtras(f);
        f.example = exampleGeneratorFor(f.id);
    }
    assignGroups(all);
    return all;
}

const std::vector<Formula>& formulas()
{
    static const std::vector<Formula> all = buildFormulas();
    return all;
}

const Formula* findFormula(const std::string& id)
{
    for (const Formula& f : formulas())
        if (f.id == id) return &f;
    return nullptr;
}

bool isHiddenId(const std::string& id)
{
    return app::appConfig().lockedPages.count(id) > 0;
}

}  // namespace fl
