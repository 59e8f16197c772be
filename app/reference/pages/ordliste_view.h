#pragma once
// The glossary's view. The sheet of every visible term is set once; a filter then shows some of
// its pieces (headings and cards) under a lead line, each piece painted where the sheet of only
// those pieces would place it. Nothing is parsed or laid out again for a new filter. Links, hover
// and selection act on the piece under the mouse.

#include "widgets/sheet_view.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTextDocument;

namespace app {

// One piece of the glossary sheet, in the order the sheet has them.
struct OrdlistePiece {
    enum Kind { Group, Section, Card };
    Kind kind = Card;
    std::string html;
};

class OrdlisteView : public SheetView {
    Q_OBJECT
public:
    explicit OrdlisteView(QWidget* parent = nullptr);
    ~OrdlisteView() override;

    // Sets the sheet of the pieces make returns, made inside a sheet producer (their figures
    // are the sheet's), and shows every piece without a lead.
    void setPieces(const std::function<std::vector<OrdlistePiece>()>& make);
    // Shows the lead line (HTML, may be empty) and the pieces with those indexes, ascending.
    void showPieces(const std::string& lead, std::vector<std::size_t> shown);
    // What the view shows, as one sheet with its own images.
    Sheet shownSheet() const;
    std::string shownHtml() const;
    // The shown pieces are painted from the sheet of all pieces (not a sheet of their own).
    bool showsInPlace() const;

protected:
    qreal shownHeight() const override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    struct Band {
        double start = 0;  // where the piece's first part starts in the whole sheet
        double end = 0;    // where its last part ends
        double inkTop = 0;     // the first and last rows it paints on
        double inkBottom = 0;
    };
    struct Placed {
        std::size_t piece = 0;
        double shift = 0;  // added to the whole sheet's y
        double top = 0, bottom = 0;  // the rows it paints on, in the view
    };

    // Where each piece lies in the laid-out whole sheet; false when the document does not hold
    // the pieces as expected.
    bool measure() const;
    // The first and last pixel rows the whole sheet paints on between from and to; first > last
    // when none.
    std::pair<double, double> paintedRows(double from, double to) const;
    // Places the shown pieces; false when they cannot be placed from what was measured.
    bool place() const;
    void markDirty();
    // Paints the chosen pieces in place, or shows them plainly when they cannot be placed.
    void placeShown();
    // The plain sheet of what is shown, in place of painting pieces.
    void showPlainly();
    // The text position lies in a shown piece.
    bool isShown(int position) const;
    // The shown point as a point of the whole sheet.
    QPointF toSheet(const QPointF& shown) const;
    template <typename Handler>
    void forwardMouse(QMouseEvent* event, Handler handler);

    std::vector<OrdlistePiece> pieces_;
    Sheet whole_;          // the sheet of every piece
    std::string lead_;
    std::vector<std::size_t> shown_;
    bool wholeShown_ = false;  // the document holds the whole sheet
    bool choiceWaits_ = false;  // pieces chosen before the sheet was first rendered
    mutable std::unique_ptr<QTextDocument> leadDoc_;

    mutable bool measured_ = false;
    mutable bool measureOk_ = false;
    mutable bool measuring_ = false;
    mutable std::vector<Band> bands_;
    mutable double gaps_[3][3] = {};
    mutable bool gapKnown_[3][3] = {};
    mutable double tail_ = 0;  // from the last piece's end to the sheet's end
    mutable bool placed_ = false;
    mutable bool placeOk_ = false;
    mutable std::vector<Placed> placements_;
    mutable double leadBottom_ = 0;
    mutable double height_ = 0;
};

}  // namespace app
