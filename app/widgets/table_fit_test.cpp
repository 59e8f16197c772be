#include "widgets/table_fit.h"

#include <gtest/gtest.h>

namespace {

struct LineEnd {
    const char16_t* text;
    int end;
    bool may;
};

TEST(TableFit, ALineMayEndAtABlankOrDashButNeverInsideANumberOrBeforeItsUnit)
{
    const LineEnd cases[] = {
        {u"12 V", 3, true},            // after a blank
        {u"12 V", 2, true},            // before a blank
        {u"12,5", 3, false},           // inside a number
        {u"0,0031831", 2, false},      //
        {u"12\u00A0V", 3, false},      // after a no-break space: the unit parted from its number
        {u"12\u00A0V", 2, false},      // before one
        {u"12\u202FV", 3, false},      // a narrow no-break space holds as well
        {u"U–I", 2, true},             // after a dash
        {u"A/B", 2, true},             // after a slash
        {u"spæn\u00ADding", 5, true},  // after a soft hyphen
        {u"abc", 0, true},             // at either end
        {u"abc", 3, true},
    };
    for (const LineEnd& c : cases)
        EXPECT_EQ(app::lineMayEndAt(QString::fromUtf16(c.text), c.end), c.may)
            << QString::fromUtf16(c.text).toStdString() << " at " << c.end;
}

}  // namespace
