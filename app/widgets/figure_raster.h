#pragma once
// A figure's painting, done once by whichever thread comes to it first: the background work it
// was handed to, or the window's thread, which needs it for a paint before that work has begun.

#include <QImage>

#include <condition_variable>
#include <mutex>

#include "widgets/figure_fit.h"

namespace app {

class FigureRaster {
public:
    // The layers come from figureLayersAsDrawn and leave nothing for the fonts (rasterOnly).
    FigureRaster(FigureLayers layers, double ratio, int width);

    // Paints the figure unless another thread has begun it; returns at once then.
    void paint();
    // The painted figure: painted here when no thread has begun it, else once the one that has is
    // done. Null when it could not be painted.
    QImage image();
    bool done() const;

private:
    const FigureLayers layers_;
    const double ratio_;
    const int width_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    bool begun_ = false;
    bool done_ = false;
    QImage image_;
};

}  // namespace app
