#pragma once
// A figure's painting, in bands of rows, each painted once by whichever thread comes to it first:
// the background work it was handed to, or the window's thread, which needs the figure for a paint
// and paints the bands no one has begun while the others finish.

#include <QImage>

#include <condition_variable>
#include <mutex>

#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"

namespace app {

class FigureRaster {
public:
    // The layers come from figureLayersAsDrawn and leave nothing for the fonts (rasterOnly). At
    // most bands bands (figureCanvas).
    FigureRaster(FigureLayers layers, double ratio, int width, int bands = 1);

    // How many threads can paint at once: hand paint() to that many.
    int bands() const { return bands_; }
    // Paints the next band no thread has begun; false at once when there is none.
    bool paint();
    // The painted figure: the bands no thread has begun painted here, the others waited for. Null
    // when it could not be painted.
    QImage image();
    bool done() const;

private:
    // The band to paint next; -1 when every band is begun. Under mutex_.
    int claimBand();

    const FigureLayers layers_;
    int bands_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    FigureCanvas canvas_;
    int begun_ = 0, painted_ = 0;
    bool failed_ = false;
    bool done_ = false;
    QImage image_;
};

}  // namespace app
