#include "widgets/figure_raster.h"

#include <algorithm>
#include <utility>

namespace app {

FigureRaster::FigureRaster(FigureLayers layers, double ratio, int width, int bands)
    : layers_(std::move(layers)), ratio_(ratio), width_(width), bands_(std::max(1, bands))
{
}

int FigureRaster::claimBand()
{
    if (!made_) {
        made_ = true;
        try {
            canvas_ = figureCanvas(layers_, ratio_, Qt::transparent, width_, bands_);
        } catch (...) {
            canvas_ = FigureCanvas();  // out of memory: shown as a figure that could not be drawn
        }
        if (canvas_.image.isNull()) {
            done_ = true;
            finished_.notify_all();
            return -1;
        }
    }
    if (done_ || begun_ + 1 >= static_cast<int>(canvas_.rows.size())) return -1;
    return begun_++;
}

void FigureRaster::paint()
{
    int band = -1;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        band = claimBand();
    }
    if (band < 0) return;
    bool failed = false;
    try {
        drawFigureBand(layers_.drawing, canvas_, band);
    } catch (...) {
        failed = true;  // out of memory
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failed_ = failed_ || failed;  // the canvas stays until no band is painting into it
        if (++painted_ + 1 < static_cast<int>(canvas_.rows.size())) return;
        image_ = failed_ ? QImage() : std::move(canvas_.image);
        canvas_ = FigureCanvas();
        done_ = true;
    }
    finished_.notify_all();
}

QImage FigureRaster::image()
{
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (done_ || (made_ && begun_ + 1 >= static_cast<int>(canvas_.rows.size()))) break;
        }
        paint();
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
