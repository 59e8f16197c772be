#include "widgets/figure_raster.h"

#include <algorithm>
#include <utility>

namespace app {

// The canvas is made here, before any band is handed out: band threads waiting for one of them
// to make it woke 2–5 ms late, and the first screen's paint waited for them.
FigureRaster::FigureRaster(FigureLayers layers, double ratio, int width, int bands) : layers_(std::move(layers))
{
    try {
        canvas_ = figureCanvas(layers_, ratio, Qt::transparent, width, std::max(1, bands));
    } catch (...) {
        canvas_ = FigureCanvas();  // out of memory: shown as a figure that could not be drawn
    }
    bands_ = canvas_.image.isNull() ? 0 : static_cast<int>(canvas_.rows.size()) - 1;
    done_ = bands_ == 0;
}

int FigureRaster::claimBand()
{
    if (done_ || begun_ >= bands_) return -1;
    return begun_++;
}

bool FigureRaster::paint()
{
    int band = -1;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        band = claimBand();
    }
    if (band < 0) return false;
    bool failed = false;
    try {
        drawFigureBand(layers_.drawing, canvas_, band);
    } catch (...) {
        failed = true;  // out of memory
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failed_ = failed_ || failed;  // the canvas stays until no band is painting into it
        if (++painted_ < bands_) return true;
        image_ = failed_ ? QImage() : std::move(canvas_.image);
        canvas_ = FigureCanvas();
        done_ = true;
    }
    finished_.notify_all();
    return true;
}

QImage FigureRaster::image()
{
    while (paint()) {
    }
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
    return image_;
}

bool FigureRaster::done() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

}  // namespace app
