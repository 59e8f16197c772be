#include "widgets/figure_raster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "circuit/model/circuit_draw_random_test_support.h"
#include "core/background_work.h"
#include "widgets/sheet_images.h"

namespace {

// Figures handed to the background work and asked for on this thread at once, some before the
// work can have begun, some while it paints: each is painted once and comes out pixel for pixel as
// drawn here whole.
TEST(FigureRaster, PaintedOnceByWhicheverThreadComesFirst)
{
    struct Job {
        std::string what;
        app::FigureLayers layers;
        std::shared_ptr<app::FigureRaster> raster;
    };
    std::vector<Job> jobs;
    for (const fl::test::RandomDrawing& drawing : fl::test::randomDrawings(5311, 6)) {
        app::FigureLayers layers = app::figureLayersAsDrawn(drawing.svg, 1.3);
        ASSERT_TRUE(app::rasterOnly(layers)) << drawing.what;
        auto raster = std::make_shared<app::FigureRaster>(layers, 1.5, 400);
        jobs.push_back({drawing.what, std::move(layers), std::move(raster)});
    }
    app::BackgroundWork work;
    for (const Job& job : jobs)
        for (int copy = 0; copy < 3; ++copy) work.run([raster = job.raster] { raster->paint(); });
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.what);
        const QImage painted = job.raster->image();
        EXPECT_TRUE(job.raster->done());
        ASSERT_FALSE(painted.isNull());
        EXPECT_TRUE(painted == app::drawnFigure(job.layers, 1.5, Qt::transparent, 400));
        EXPECT_TRUE(job.raster->image() == painted);
    }
}

}  // namespace
