#pragma once
// The view every page shows its output in. A page hands it a producer (a function returning the
// sheet, fl::SheetText); the view runs it, keeps the sheet with copies of the figure and formula
// lists, counts and cuts its steps from the sheet's list of them, rewrites it for the text
// browser, draws the "f:" and "m:" images, reports link and tile clicks as command strings, and
// sizes its height to its content (the page scrolls, not the view). A data table that would end a
// line inside a word at the view's width is written a row at a time (narrowDataTables), as the
// PDF does on its page. What one rendering of the sheet owns is one SheetRender, which the next
// rendering replaces whole.

#include <QImage>
#include <QRectF>
#include <utility>
#include <QTextBrowser>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config.h"
#include "widgets/focus_ring.h"
#include "widgets/sheet.h"
#include "widgets/sheet_dropped_documents.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_figures_ahead.h"
#include "widgets/sheet_later_figures.h"
#include "widgets/sheet_layout_figures.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_render.h"
#include "widgets/sheet_screen_text.h"
#include "widgets/sheet_slices.h"
#include "widgets/sheet_tables_ahead.h"

class QPainter;

namespace app {

class BackgroundWork;

class SheetView : public QTextBrowser, public KeyboardPlace {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;

    // Stores the producer and shows what it makes; an empty producer is stored and the old
    // content stays. A producer that throws shows the page's bad message instead.
    void setBuilder(SheetProducer producer);
    // The same for a sheet that begins as the one shown: a view growing in slices with the
    // background work goes on showing its document while the new sheet's text is written there, and
    // then shows it in slices. Writing the whole text of a worksheet's key held the click's turn.
    void setBuilderKeepingStart(SheetProducer producer);
    // setSheet for a sheet that begins as the one shown, as setBuilderKeepingStart shows it.
    void setSheetKeepingStart(const Sheet& sheet);
    // A setting changed that may change what the producer writes (the settings hook): the sheet is
    // made again from the stored producer, which keeps what it was made from, when numbers are
    // written otherwise than when it was made; nothing without a producer. The colours and the text
    // size the view follows by itself, laying the kept sheet out again.
    void rebuild();
    // Shows a sheet built elsewhere; the stored producer is left alone.
    void setSheet(const Sheet& sheet);
    // Shows the kept sheet again at the current width, step state and colours: a new rendering
    // (SheetRender) in place of the last. Until the view is first shown it has no real width: the
    // rendering waits for that show, so that the sheet is made and laid out once, at the width it
    // is seen at. After a theme or text-size change the view renders again by itself: once the
    // burst of changes is over when it is visible, else when it is next shown.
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
    bool isComplete() const { return render_->whole(); }
    // Its text is still being written on the background work, or waits there for its figures, or
    // a new theme or text size is still to be followed: textShown comes once it is in.
    bool textPending() const;
    // Step-by-step reveal; the current sheet starts again from its leading steps.
    void setStepMode(bool on);
    // Shows the first count steps (clamped to the sheet's steps) and renders.
    void setShownSteps(int count);

    // The kept HTML through the rewriting pipeline, at the viewport's width, in the colours of
    // the theme in use.
    QString toRichText() const;
    // The style sheet each render imports the HTML with, in the current palette.
    static QString documentCss();

    // Writes the sheet shown, as it was made, as an A4 PDF in the light colours; false when the
    // file could not be written.
    bool exportPdf(const QString& path, const QString& title);

    // The kept sheet rendered whole.
    const std::string& html() const { return html_; }
    const SheetProducer& producer() const { return producer_; }
    // The kept sheet with its figure and formula lists.
    Sheet sheet() const { return sheet_; }
    bool hasProducer() const { return static_cast<bool>(producer_); }
    bool stepMode() const { return stepMode_; }
    int shownSteps() const { return shownSteps_; }
    int totalSteps() const { return static_cast<int>(sheet_.text.steps().size()); }
    QRectF hoverRect() const { return hoverRect_; }
    // The kept HTML waits for the view's first show to be rendered.
    bool renderPending() const { return renderPending_; }
    // The data tables written narrow, counted as narrowDataTables counts them.
    const std::vector<int>& narrowTables() const { return render_->tables.narrow; }
    // How the document shown shows figure index ("f:" + index): the size the sheet's record gives
    // it at the view's column, how its labels are enlarged and the width it is drawn at.
    ShownFigure shownFigure(int index) const { return render_->shown.figures.at(index); }
    // The link the keyboard is on, as the sheet wrote it; empty when none.
    QString focusedLink() const;
    // Where that link stands, a rectangle per line it runs over, in the viewport's coordinates.
    std::vector<QRectF> focusedLinkRects() const;
    // Its first line, in the view's coordinates; empty when the keyboard is on no link.
    QRect keyboardPlace() const override;

signals:
    // A link or a tile was clicked: "go:" + route id, "gl:" + term, ... The view never acts on it.
    void action(QString href);
    void contentChanged();
    // A rendering's text is in the document: its start, when it grows in slices.
    void textShown();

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
    // Tab walks the sheet's links, each ringed and brought into the page's view.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Only "f:" and "m:" images are answered, from the sheet's own lists: sheet HTML never
    // makes the view read a file.
    QVariant loadResource(int type, const QUrl& name) override;
    // The height of what the view shows of its document: all of it here.
    virtual qreal shownHeight() const;

private:
    // The producer stored and what it makes shown, the rendering begun as start says.
    void makeWith(SheetProducer producer, RenderStart start);
    void showSheet(const Sheet& sheet, RenderStart start);
    // Rendering: a fresh rendering, measuring first at a show; the same sheet again with what a
    // rendering found (renderAgain); its text written and shown; the whole sheet checked once in;
    // the text flowed anew at a new width or font.
    void startRender(RenderStart start);
    void renderKeepingScroll(RenderStart start = RenderStart::anew);
    // The colours or the text size the view's rendering was made in are no longer the program's.
    bool lookChanged() const;
    // A theme or text-size change heard: the kept sheet laid out again in the new look, or flowed
    // again in a new font.
    void followLook();
    // renderKeepingScroll, the document shown standing meanwhile where the new text is written on
    // the background work.
    void rerender();
    std::shared_ptr<SheetRender> makeRender(RenderChoices choices, RenderTables tables);
    // What a rendering begun now is made with: the view's width and how it begins.
    RenderChoices choicesNow(RenderStart start) const;
    SheetRender& newRender(RenderChoices choices, RenderTables tables, bool layingBlanks = false);
    bool isCurrent(const std::weak_ptr<const SheetRender>& render) const { return render.lock() == render_; }
    // The text of a rendering to be made with choices and tables: the room its first figure has
    // is found here when the choices leave it to be found.
    RenderedText writeText(RenderChoices& choices, const RenderTables& tables);
    void renderAgain(RenderChoices choices, RenderTables tables);
    void showText(RenderedText rendered);
    void checkWholeSheet();
    void reflow(bool fontChanged);
    RichTextState richTextState(const RenderChoices& choices, const RenderTables& tables) const;
    // How a rendering at the viewport width shows the sheet's figures.
    ShownFigures shownFiguresAt(int viewportWidth) const;

    // A rendering growing in slices.
    void growFromStart(const CardPieces& cut, const QString& css);
    void decideTablesAhead(RenderedText shown, const QString& css);
    void takeTablesAhead(TablesAhead decided);
    void queueSlice(bool first);
    void runSlice(bool first);
    void readPiecesAhead();
    bool prepareFiguresAhead();

    // Images.
    std::optional<QImage> paintFigureForLayout(const QUrl& name, const QImage* blank = nullptr);
    void drawLaterFigure(const QUrl& name);
    void installPaintedFigures(bool waiting);
    void setHtmlWith(const QString& html, const QString& css);
    void clearHover();
    // The start and end of the link the keyboard selected; both -1 when none.
    std::pair<int, int> focusedLinkRange() const;
    // Whether a link starts before the position; the last link made the keyboard's place.
    bool hasLinkBefore(int position) const;
    void selectLastLink();
    void paintFocus(QPainter& painter) const;
    // Only a sheet with links is a Tab stop: a view without one has nothing for the keyboard.
    void takeFocusByLinks();

    // The sheet.
    SheetProducer producer_;
    Sheet sheet_;
    std::string html_;                                    // sheet_ rendered whole
    std::vector<double> figureOwnWidths_;                 // each figure's view-box width
    std::shared_ptr<const TablesVerdict> tablesVerdict_;  // the last one found for the sheet
    std::map<QString, QImage> imageCache_;                // of the sheet in the palette, its figures as last shown
    AppConfig madeIn_;                                    // what the producer made it in
    bool stepMode_ = false;
    bool ringsView_ = false;  // the focus came by the keyboard or the program, not a click
    int shownSteps_ = 0;

    // The rendering under way or shown, and the document's figures it has painted or given.
    std::shared_ptr<SheetRender> render_;
    LayoutFigures layoutFigures_;        // laid out blank, being painted, or painted into the document
    DroppedDocuments droppedDocuments_;  // no longer shown, deleted after the next paint

    // The view.
    bool growsInSlices_ = false;
    BackgroundWork* background_ = nullptr;
    bool everShown_ = false;
    bool renderPending_ = false;  // until the view is shown
    bool lookPending_ = false;    // a burst of font and palette changes, heard once it is over
    bool fontPending_ = false;    // a font change among them
    bool fitting_ = false;
    QRectF hoverRect_;
    QString activatedHref_;  // the link a click or a key is activating, as the sheet wrote it
};

}  // namespace app
