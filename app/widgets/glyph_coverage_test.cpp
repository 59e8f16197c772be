// Every character beyond ASCII in the program's own texts has a glyph in the fonts the program
// draws with (fallbacks included), so no text shows a missing-glyph box.
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "core/build_paths_test_support.h"
#include "core/theme.h"

namespace {

// The contents of the string literals of a C++ source, comments and character literals left out.
std::string literalText(const std::string& source)
{
    std::string out;
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (source[i] == 'R' && i + 1 < n && source[i + 1] == '"') {
            const std::size_t open = source.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = source.find(close, open + 1);
            if (end == std::string::npos) break;
            out += source.substr(open + 1, end - open - 1) + "\n";
            i = end + close.size();
        } else if (source[i] == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1]))) {
            ++i;  // a digit separator: 1'000
        } else if (source[i] == '"' || source[i] == '\'') {
            const char quote = source[i++];
            std::string text;
            while (i < n && source[i] != quote) {
                if (source[i] == '\\' && i + 1 < n) ++i;
                text += source[i++];
            }
            ++i;
            if (quote == '"') out += text + "\n";
        } else {
            ++i;
        }
    }
    return out;
}

TEST(GlyphCoverage, EveryCharacterOfTheProgramsTextsHasAGlyph)
{
    std::map<char32_t, QString> firstUse;  // character -> the file it was first met in
    QDirIterator files(QString::fromUtf8(app::test::sourceRoot()) + QStringLiteral("/app"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String("_test.cpp")) || path.endsWith(QLatin1String("_test_support.h")) ||
            path.contains(QLatin1String("/testdata/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++scanned;
        const QString text = QString::fromStdString(literalText(file.readAll().toStdString()));
        for (char32_t c : text.toUcs4())
            if (c >= 0x80 && !firstUse.count(c)) firstUse[c] = path.mid(path.indexOf(QLatin1String("/app/")) + 1);
    }
    ASSERT_GT(scanned, 100);
    ASSERT_GT(firstUse.size(), 20u);

    const QFontMetrics ui(app::uiFont(10.5));
    const QFontMetrics formula(app::formulaFont(13));
    for (const auto& [c, where] : firstUse) {
        // Marks that draw nothing of their own need no glyph.
        if (c == 0xFE0F || c == 0x200B || c == 0x200D || c == 0x00AD) continue;
        EXPECT_TRUE(ui.inFontUcs4(c) || formula.inFontUcs4(c))
            << "U+" << std::hex << static_cast<unsigned>(c) << " \"" << QString::fromUcs4(&c, 1).toStdString()
            << "\" first in " << where.toStdString();
    }
}

}  // namespace
