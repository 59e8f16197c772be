#pragma once
// The view every page shows its output in. A page hands it a producer (a function returning the
// sheet, fl::SheetText); the view runs it, keeps the sheet with copies of the figure and formula
// lists, counts and cuts its steps from the sheet's list of them, rewrites it for the text
// browser, draws the "f:" and "m:" images, reports link and tile clicks as command strings, and
// sizes its height to its content (the page scrolls, not the view). A data table that would end a
// line inside a word at the view's width is written a row at a time (narrowDataTables), as the
// PDF does on its page.

#include <QImage>
#include <QRectF>
#include <QTextBrowser>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "widgets/sheet.h"
#include "widgets/sheet_dropped_documents.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_figures_ahead.h"
#include "widgets/sheet_later_figures.h"
#include "widgets/sheet_layout_figures.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_screen_text.h"
#include "widgets/sheet_slices.h"
#include "widgets/sheet_tables_ahead.h"

namespace app {

class BackgroundWork;

class SheetView : public QTextBrowser {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;

    // Stores the producer and shows what it makes; an empty producer is stored and the old
    // content stays. A producer that throws shows the page's bad message instead.
    void setBuilder(SheetProducer producer);
    // Runs the stored producer again (settings and theme hooks); nothing without one.
    void rebuild();
    // Shows a sheet built elsewhere; the stored producer is left alone.
    void setSheet(const Sheet& sheet);
    // Shows the kept HTML again at the current width, step state and colours. Until the view is
    // first shown it has no real width: the rendering waits for that show, so that the sheet is
    // made and laid out once, at the width it is seen at. After a theme change the view renders
    // again by itself: at once when it is visible, else when it is next shown.
    void render();
    // Empty, without producer, height 0.
    void clear();
    // Fixed height from the content.
    void fitHeight();
    // With it on, a long sheet is shown from its start to just below what is in view at once and
    // the rest follows a few steps at a time from the event loop, each laid out on its own; off
    // by default, when each render sets the whole sheet.
    void setGrowsInSlices(bool on) { growsInSlices_ = on; }
    // Where the figures of a sheet growing in slices are drawn ahead of the slices that show them,
    // and its pieces read; without it (the default) each slice draws and reads its own.
    void setBackground(BackgroundWork* work) { background_ = work; }
    // The document holds the whole of the rendered sheet: no slice is still to come, nor a
    // narrower rendering of it.
    bool isComplete() const { return documentWhole() && !fitQueued_ && !writingText_ && !writtenText_; }
    // Step-by-step reveal; the current sheet starts again from its leading steps.
    void setStepMode(bool on);
    // Shows the first count steps (clamped to the sheet's steps) and renders.
    void setShownSteps(int count);

    // The kept HTML through the rewriting pipeline, at the viewport's width, in the colours of
    // the theme in use.
    QString toRichText() const;
    // The style sheet each render imports the HTML with, in the current palette.
    static QString documentCss();

    // Writes the sheet as an A4 PDF in the light colours, produced anew when a producer is
    // stored; false when the file could not be written or the producer failed.
    bool exportPdf(const QString& path, const QString& title);

    // The kept sheet rendered whole.
    const std::string& html() const { return html_; }
    const SheetProducer& producer() const { return producer_; }
    // The kept HTML with its figure and formula lists.
    Sheet sheet() const { return currentSheet(); }
    bool hasProducer() const { return static_cast<bool>(producer_); }
    bool stepMode() const { return stepMode_; }
    int shownSteps() const { return shownSteps_; }
    int totalSteps() const { return static_cast<int>(text_.steps().size()); }
    QRectF hoverRect() const { return hoverRect_; }
    // The kept HTML waits for the view's first show to be rendered.
    bool renderPending() const { return renderPending_; }
    // The data tables written narrow, counted as narrowDataTables counts them.
    const std::vector<int>& narrowTables() const { return narrowTables_; }
    // How the document shown shows figure index ("f:" + index): the size the sheet's record gives
    // it at the view's column, how its labels are enlarged and the width it is drawn at.
    ShownFigure shownFigure(int index) const { return shownFigures_.at(index); }

signals:
    // A link or a tile was clicked: "go:" + route id, "gl:" + term, ... The view never acts on it.
    void action(QString href);
    void contentChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;
    // Only "f:" and "m:" images are answered, from the sheet's own lists: sheet HTML never
    // makes the view read a file.
    QVariant loadResource(int type, const QUrl& name) override;
    // The height of what the view shows of its document: all of it here.
    virtual qreal shownHeight() const;

private:
    bool documentWhole() const { return slices_.whole(); }
    RichTextState richTextState() const;
    std::string richTextOfSheet() const;
    // How a rendering at the viewport width shows the sheet's figures.
    ShownFigures shownFiguresAt(int viewportWidth) const;
    std::string richTextWithFigureRoom();
    void renderKeepingScroll();
    // render, the first layout with blank figures where only their widths count.
    void renderMeasuringFirst(bool blankFigures);
    void notePalette();
    void renderHtml();
    void showRendered(RenderedText rendered);
    void renderAgain();
    void showWrittenWhenDrawn();
    void decideTablesAhead(RenderedText shown, const QString& css);
    void takeTablesAhead(TablesAhead decided);
    bool waitsForTables(const QString& piece) const;
    // Heights again after the text flowed anew (a new width or font); a data table that splits a
    // word now is written narrow, and narrow ones are tried at their width again.
    void reflow(bool fontChanged);
    void fitWholeSheet();
    void setHtmlWith(const QString& html, const QString& css);
    void growFromStart(const CardPieces& cut, const QString& css);
    void readPiecesAhead();
    bool prepareFiguresAhead();
    std::optional<QImage> paintFigureForLayout(const QUrl& name, const QImage* blank = nullptr);
    void drawLaterFigure(const QUrl& name);
    void installPaintedFigures(bool waiting);
    void replaceInstalledFigures();
    void queueSlice(bool first);
    void runSlice(bool first);
    void dropPendingSlices();
    void clearHover();
    Sheet currentSheet() const { return Sheet{text_, figures_, maths_}; }

    SheetProducer producer_;
    fl::SheetText text_;
    std::string html_;  // text_ rendered whole
    std::vector<std::string> figures_;
    std::vector<std::shared_ptr<const fl::Node>> maths_;
    std::map<QString, QImage> imageCache_;
    QRectF hoverRect_;
    QString activatedHref_;  // the link a click or a key is activating, as the sheet wrote it
    bool stepMode_ = false;
    int shownSteps_ = 0;
    bool fitting_ = false;
    bool everShown_ = false;
    bool renderPending_ = false;
    bool fontPending_ = false;
    bool themePending_ = false;
    bool blankFigures_ = false;  // a figure shown narrowed is loaded as a blank, only its width counts
    int blanksGiven_ = 0;
    LaterFigures laterFigures_;    // laid out as blanks at the first show, drawn after it
    std::string renderedPalette_;  // key of the palette the shown sheet was rendered in
    int lastRenderWidth_ = -1000;
    int widestFigure_ = 0;                 // of the kept HTML's figure images
    std::vector<double> figureOwnWidths_;  // each figure's view-box width
    ShownFigures shownFigures_;            // how the document shown shows each figure
    int figureShrink_ = 0;                 // taken off the figure column where cards and steps leave less room
    DataTablePlaces tablePlaces_;          // of the rich text shown
    std::vector<int> narrowTables_;        // data tables written narrow, as they split words at full width
    bool tablesChecked_ = false;           // for splitting words, since the last render
    bool decidingTables_ = false;          // which data tables split words, on the background work
    std::shared_ptr<const TablesVerdict> tablesVerdict_;  // the last one found for the sheet
    bool growsInSlices_ = false;
    int renderGeneration_ = 0;  // a slice queued for an older render does nothing
    SheetSlices slices_;        // of the sheet being shown in slices
    qsizetype sliceChars_ = 0;  // of HTML the next slice adds
    qint64 readMs_ = 0;         // it took to read the pieces it adds
    BackgroundWork* background_ = nullptr;
    FiguresAhead figuresAhead_;                  // of the pieces to come, drawn on the background work
    bool fitQueued_ = false;                     // the whole sheet's check for a narrower rendering, a turn later
    bool writingText_ = false;                   // a narrower rendering's text, on the background work
    std::unique_ptr<RenderedText> writtenText_;  // shown once its figures are drawn
    LayoutFigures layoutFigures_;                // laid out blank, being painted, or painted into the document
    DroppedDocuments droppedDocuments_;          // no longer shown, deleted after the next paint
};

}  // namespace app
