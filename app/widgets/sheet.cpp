#include "widgets/sheet.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"

namespace app {

Sheet buildSheet(const SheetProducer& producer)
{
    fl::clearSheetRegistries();
    if (!producer) throw std::bad_function_call();
    Sheet sheet;
    sheet.text = producer();
    const fl::SheetRegistries& lists = fl::figureRegistry();
    sheet.figures = lists.figures;
    sheet.maths = lists.formulas;
    return sheet;
}

Sheet buildSheetOrMessage(const SheetProducer& producer, bool* failed)
{
    std::string what;
    try {
        Sheet sheet = buildSheet(producer);
        if (failed) *failed = false;
        return sheet;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "ukendt fejl";
    }
    if (failed) *failed = true;
    // What the failed run registered belongs to no sheet.
    fl::clearSheetRegistries();
    return Sheet{htmlFailureBox(what), {}, {}};
}

namespace {

// The html with each "src" naming a key of renamed pointed at its value.
std::string renamedSources(const std::string& html, const std::map<std::string, std::string>& renamed)
{
    static const std::string srcAttr = "src=\"";
    std::string out;
    out.reserve(html.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t a = html.find(srcAttr, pos);
        if (a == std::string::npos) break;
        const std::size_t from = a + srcAttr.size();
        const std::size_t b = html.find('"', from);
        if (b == std::string::npos) break;  // unclosed: the rest is copied as it stands
        out.append(html, pos, from - pos);
        const auto it = renamed.find(html.substr(from, b - from));
        if (it != renamed.end())
            out += it->second;
        else
            out.append(html, from, b - from);
        out += '"';
        pos = b + 1;
    }
    out.append(html, pos, std::string::npos);
    return out;
}

}  // namespace

fl::SheetText reregisterFigures(const fl::SheetText& text, const std::vector<std::string>& figures,
                                const std::vector<std::shared_ptr<const fl::Node>>& maths)
{
    std::map<std::string, std::string> renamed;
    for (std::size_t i = 0; i < figures.size(); ++i) renamed["f:" + uintToString(i)] = fl::registerFigure(figures[i]);
    for (std::size_t i = 0; i < maths.size(); ++i) renamed["m:" + uintToString(i)] = fl::registerFormulaImage(maths[i]);
    return text.transformed([&renamed](const std::string& html) { return renamedSources(html, renamed); });
}

}  // namespace app
