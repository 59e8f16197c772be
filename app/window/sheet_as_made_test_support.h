#pragma once
// A page's sheet checked against the one it made: after every setting the user can change, the
// sheet shown is the one made (a text size or a theme) or made again from what it was made of (a
// rounding, a decimal sign), and the PDF its own "Hent som PDF" saves is the sheet shown, read back
// with pdftotext; a PDF that cannot be written says so.

#include "core/qt_convert.h"
#include "core/settings.h"
#include "widgets/pdf_text_test_support.h"
#include "widgets/result_area.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"
#include "window/main_window.h"
#include "window/settings_popover_test_support.h"
#include "window/shown_theme_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace app::test {

// The PDF's text, its pages apart.
inline std::string pdfText(const QString& path)
{
    return toStd(pdfPages(path).join('\f'));
}

// "Hent som PDF" clicked as a user clicks it and the file chosen; the button's text once the PDF
// is done. The click returns with the button saying so.
inline QString savePdfThroughButton(ResultArea& area, const QString& path)
{
    EXPECT_TRUE(waitUntil([&] { return area.pdfButton()->isEnabled(); }, 10000));
    chooseInNextFileDialog(path);
    QTest::mouseClick(area.pdfButton(), Qt::LeftButton);
    EXPECT_EQ(area.pdfButton()->text(), "Laver PDF…");
    EXPECT_TRUE(waitUntil([&] { return !area.pdfBusy(); }, 60000));
    return area.pdfButton()->text();
}

// The text of the PDF of the sheet the view shows now, written without the button.
inline std::string pdfOfShown(const ResultArea& area, const QString& path)
{
    EXPECT_TRUE(writePdf(preparePdf(area.view()->sheet(), path, area.pdfTitle())));
    return pdfText(path);
}

// The area's sheet is all in: no text on its way, no slice to come, and the page's own work done
// (busy: a circuit page still making its sheet; empty for none).
inline bool sheetIn(const ResultArea& area, const std::function<bool()>& busy = {})
{
    const SheetView& view = *area.view();
    return !(busy && busy()) && !view.textPending() && view.isComplete();
}

class SheetAsMade {
public:
    // The sheet the area shows now is the one made; its PDF through the button is read as made.
    // printsShown: the PDF is the sheet shown (a worksheet prints its key at the back instead).
    SheetAsMade(MainWindow& window, ResultArea& area, std::function<bool()> busy, bool printsShown)
        : window_(window), area_(area), busy_(std::move(busy)), printsShown_(printsShown)
    {
        EXPECT_TRUE(folder_.isValid());
        waitForSheet();
        made_ = area_.view()->html();
        EXPECT_FALSE(made_.empty());
        EXPECT_EQ(savePdfThroughButton(area_, path("made.pdf")), "✓ PDF gemt");
        madePdf_ = pdfText(path("made.pdf"));
        EXPECT_FALSE(madePdf_.empty());
        if (printsShown_) {
            EXPECT_EQ(pdfOfShown(area_, path("made-shown.pdf")), madePdf_);
        }
    }

    const std::string& made() const { return made_; }

    // Every setting of the popover that changes how the sheet looks or what it says, the page's
    // controls changed before: the sheet stays the one made, or is made again from what it was made
    // of, and the PDF of each is the sheet shown; back in the settings it was made in, it is the
    // one made, and so is its PDF. A PDF into a folder that is not there says so.
    void checkSettings()
    {
        {
            SCOPED_TRACE("a text size and a theme");
            chooseTextSize(1);
            chooseTheme(window_, 2);
            waitForSheet();
            EXPECT_EQ(area_.view()->html(), made_);
            checkPdfIsShown("look.pdf");
            chooseTextSize(0);
            chooseTheme(window_, 1);
            waitForSheet();
            EXPECT_EQ(area_.view()->html(), made_);
        }
        {
            SCOPED_TRACE("a rounding and a decimal sign");
            chooseData(settingList(window_.settingsPopover(), SettingId::rounding), QStringLiteral("d2"));
            settingBox(window_.settingsPopover(), SettingId::decimalComma)->setChecked(false);
            waitForSheet();
            EXPECT_FALSE(area_.view()->html().empty());
            checkPdfIsShown("numbers.pdf");
            chooseData(settingList(window_.settingsPopover(), SettingId::rounding), QStringLiteral("p5"));
            settingBox(window_.settingsPopover(), SettingId::decimalComma)->setChecked(true);
            waitForSheet();
            EXPECT_EQ(area_.view()->html(), made_);
        }
        EXPECT_EQ(savePdfThroughButton(area_, path("again.pdf")), "✓ PDF gemt");
        EXPECT_EQ(pdfText(path("again.pdf")), madePdf_);
        {
            SCOPED_TRACE("a folder that is not there");
            const QString nowhere = path("ikke her/ark.pdf");
            EXPECT_EQ(savePdfThroughButton(area_, nowhere), "✗ PDF ikke gemt");
            EXPECT_FALSE(QFile::exists(nowhere));
        }
    }

private:
    QString path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    void waitForSheet() const
    {
        EXPECT_TRUE(waitUntil([&] { return sheetIn(area_, busy_); }, 60000));
    }
    void chooseTextSize(int index) const
    {
        settingList(window_.settingsPopover(), SettingId::textScale)->setCurrentIndex(index);
    }
    void checkPdfIsShown(const char* name) const
    {
        const QString saved = path(name);
        EXPECT_EQ(savePdfThroughButton(area_, saved), "✓ PDF gemt");
        if (printsShown_) {
            EXPECT_EQ(pdfText(saved), pdfOfShown(area_, saved + ".shown.pdf"));
        }
    }

    MainWindow& window_;
    ResultArea& area_;
    std::function<bool()> busy_;
    bool printsShown_;
    QTemporaryDir folder_;
    std::string made_;
    std::string madePdf_;
};

}  // namespace app::test
