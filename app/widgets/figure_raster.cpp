#include "widgets/figure_raster.h"

#include <utility>

#include "widgets/sheet_images.h"

namespace app {

FigureRaster::FigureRaster(FigureLayers layers, double ratio, int width)
    : layers_(std::move(layers)), ratio_(ratio), width_(width)
{
}

void FigureRaster::paint()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (begun_) return;
        begun_ = true;
    }
    QImage image;
    try {
        image = drawnFigure(layers_, ratio_, Qt::transparent, width_);
    } catch (...) {
        image = QImage();  // out of memory: shown as a figure that could not be drawn
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        image_ = std::move(image);
        done_ = true;
    }
    finished_.notify_all();
}

QImage FigureRaster::image()
{
    paint();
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
