// Test entry point shared by every test program. Widget tests need a
// QApplication; domain tests must stay free of Qt.
#include <gtest/gtest.h>

#include "tools/solvers/power_triangle_figures.h"

#ifdef TIVALO_GUI_TEST
#include <QApplication>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As at the program's start: the formula figures drawn by the calculators.
    fl::installPowerTriangleFigures();
#ifdef TIVALO_GUI_TEST
    // ctest also runs the program to list its tests, without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
