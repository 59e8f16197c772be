#pragma once
// A calculator page on a real main window over a fresh store, shown so keys and clicks reach it.

#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "widgets/card.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/recent_results.h"
#include "window/window_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace app::test {

class PageTest : public WindowTest {
protected:
    template <class P, class... Args>
    P& make(Args&&... args)
    {
        page_.reset();  // before the window it points to
        MainWindow& window = openWindow();
        auto page = std::make_unique<P>(&window, std::forward<Args>(args)...);
        P& ref = *page;
        page_ = std::move(page);
        page_->resize(1000, 800);
        page_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
        return ref;
    }
    void TearDown() override
    {
        page_.reset();
        WindowTest::TearDown();
    }
    // The recent results as "name=value unit", newest first.
    std::vector<std::string> recent() const
    {
        std::vector<std::string> out;
        for (const fl::ToolValue& v : named<RecentResults>(*window_, "resultsBar")->results())
            out.push_back(v.name + "=" + std::to_string(v.value) + " " + v.unit);
        return out;
    }
    // Types into the field as a user does: select all, then the keys.
    static void type(ValueField* field, const char* text)
    {
        field->edit->selectAll();
        QTest::keyClick(field->edit, Qt::Key_Delete);
        QTest::keyClicks(field->edit, QString::fromUtf8(text));
    }
    static void enter(ValueField* field) { QTest::keyClick(field->edit, Qt::Key_Return); }

    std::unique_ptr<Page> page_;
};

}  // namespace app::test
