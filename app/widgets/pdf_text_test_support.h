#pragma once
// A written PDF read back as pdftotext gives it, for tests of where the pages are cut: the text
// of each page, the lines between its header and its footer, and the headings of the sheet the
// PDF was made from, checked against the rules the page cuts keep.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>
#include <string>

#include "widgets/sheet_markup.h"

namespace app::test {

// The text of each page of the PDF, as pdftotext separates them.
inline QStringList pdfPages(const QString& path)
{
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    if (!text.waitForFinished(60000)) return {};
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The lines of a page between its header and its footer, blanks collapsed, empty ones left out.
inline QStringList bodyLines(const QString& page)
{
    static const QRegularExpression header(QStringLiteral("^Tivalo · "));
    static const QRegularExpression footer(QStringLiteral("^Side \\d+ af \\d+$"));
    QStringList lines;
    for (const QString& raw : page.split('\n')) {
        const QString line = raw.simplified();
        if (!line.isEmpty() && !line.contains(header) && !line.contains(footer)) lines << line;
    }
    return lines;
}

// The headings of a sheet as they read on paper: the text of every h1–h6 and every paragraph
// styled as a heading that print keeps, blanks collapsed.
inline QStringList headingTexts(const fl::SheetText& sheet)
{
    static const QRegularExpression heading(QStringLiteral("<h[1-6][^>]*>(.*?)</h[1-6]>|<p class=\"h4\">(.*?)</p>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    auto it = heading.globalMatch(QString::fromStdString(printSheetHtml(sheet, 1000)));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString inner = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString text = QTextDocumentFragment::fromHtml(inner).toPlainText().simplified();
        if (!text.isEmpty()) texts << text;
    }
    return texts;
}

// A line that is a heading, or the start or the end of one that wraps.
inline bool isHeadingLine(const QString& line, const QStringList& headings)
{
    if (line.size() < 6) return false;
    for (const QString& h : headings)
        if (h == line || h.startsWith(line) || h.endsWith(line)) return true;
    return false;
}

// Text compared across line ends: ligatures spelt out, blanks and hyphens gone (a line ended at a
// soft hyphen shows a hyphen there).
inline QString squeezed(const QString& text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (!c.isSpace() && c != QChar(0x00AD) && c != QLatin1Char('-') && c != QChar(0x2010)) out += c;
    return out;
}

// "" when the PDF printed from the sheet holds every heading the sheet shows, ends no page with a
// heading or a step's number alone and starts none with an answer line; else each fault found.
inline std::string pageCutFaults(const fl::SheetText& sheet, const QString& pdfPath)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    const QStringList headings = headingTexts(sheet);
    const QStringList pages = pdfPages(pdfPath);
    if (pages.isEmpty()) return "no text read from the PDF";
    std::string faults;
    QString all;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = bodyLines(pages[p]);
        if (lines.isEmpty()) continue;
        all += lines.join(' ');
        const std::string where = "page " + std::to_string(p + 1) + ": ";
        if (isHeadingLine(lines.last(), headings) || lines.last().contains(number))
            faults += where + "ends with \"" + lines.last().toStdString() + "\"\n";
        if (lines.first().startsWith(QStringLiteral("Svar:")))
            faults += where + "starts with \"" + lines.first().toStdString() + "\"\n";
    }
    const QString text = squeezed(all);
    for (const QString& h : headings)
        if (!text.contains(squeezed(h))) faults += "missing heading \"" + h.toStdString() + "\"\n";
    return faults;
}

}  // namespace app::test
