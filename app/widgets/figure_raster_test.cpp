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
// work can have begun, some while it paints, in one band or several: each band is painted once
// (twice would darken its edges) and the figure comes out pixel for pixel as drawn here whole.
TEST(FigureRaster, PaintedOnceByWhicheverThreadComesFirst)
{
    struct Case {
        double ratio;
        int bands;
    };
    for (const Case& c : {Case{1.5, 1}, Case{1.5, 3}, Case{1, 2}, Case{2, 2}, Case{2, 4}}) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", bands " << c.bands);
        struct Job {
            std::string what;
            app::FigureLayers layers;
            std::shared_ptr<app::FigureRaster> raster;
        };
        std::vector<Job> jobs;
        int cut = 0;  // figures cut into more than one band
        for (const fl::test::RandomDrawing& drawing : fl::test::randomDrawings(5311, 6)) {
            app::FigureLayers layers = app::figureLayersAsDrawn(drawing.svg, 1.3);
            ASSERT_TRUE(app::rasterOnly(layers)) << drawing.what;
            if (app::figureCanvas(layers, c.ratio, Qt::transparent, 400, c.bands).rows.size() > 2) ++cut;
            auto raster = std::make_shared<app::FigureRaster>(layers, c.ratio, 400, c.bands);
            jobs.push_back({drawing.what, std::move(layers), std::move(raster)});
        }
        // Bands only where the ratio is whole, and then in most figures.
        if (c.bands == 1 || (c.ratio != 1 && c.ratio != 2))
            EXPECT_EQ(cut, 0);
        else
            EXPECT_GE(cut, 4);
        app::BackgroundWork work;
        for (const Job& job : jobs)
            for (int copy = 0; copy < job.raster->bands() + 1; ++copy)
                work.run([raster = job.raster] { raster->paint(); });
        for (const Job& job : jobs) {
            SCOPED_TRACE(job.what);
            const QImage painted = job.raster->image();
            EXPECT_TRUE(job.raster->done());
            ASSERT_FALSE(painted.isNull());
            EXPECT_TRUE(painted == app::drawnFigure(job.layers, c.ratio, Qt::transparent, 400));
            EXPECT_TRUE(job.raster->image() == painted);
        }
    }
}

}  // namespace
