#include "widgets/value_field.h"

#include "engine/eval_input.h"
#include "core/house_look.h"
#include "core/palette.h"
#include "core/value_input.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using app::ValueField;

namespace {

QString typeInto(ValueField& field, const char* text)
{
    field.edit->clear();
    QTest::keyClicks(field.edit, QString::fromUtf8(text));
    return field.interp->text();
}

QLabel* labelOfLook(const QWidget& w, app::Look look)
{
    for (QLabel* label : w.findChildren<QLabel*>())
        if (app::lookOf(label) == look) return label;
    return nullptr;
}

}  // namespace

TEST(ValueField, ReadingRestatesOnlyWhatIsNotAPlainNumber)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},           {"   ", ""},       {"12", ""},     {"0,5", ""},          {"-3.25", ""},
        {"4,7k", "= 4700"}, {"1e3", "= 1000"}, {"2*3", "= 6"}, {" 4,7k ", "= 4700"},
    };
    ValueField field("R", "Modstand", "Ω", QString(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typeInto(field, c.typed), QString::fromUtf8(c.shown));
    }
}

// A value that would need a power of ten reads in the field's unit with its SI prefix; without a
// unit that takes one, it keeps the power of ten.
TEST(ValueField, ReadingOfASmallOrLargeValueTakesAnSiPrefix)
{
    struct Case {
        const char* unit;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"F", "47µ", "= 47 µF"},
        {"F", "4,7n", "= 4,7 nF"},
        {"H", "200e-3", "= 0,2"},  // no power of ten: the number alone, as before
        {"Ω", "22G", "= 22 GΩ"},
        // A field reading plain numbers takes no m nor M: either may be a metre.
        {"A", "0,25e-3", "= 250 µA"},
        {"", "47µ", "= 47·10⁻⁶"},
        {"%", "47µ", "= 47·10⁻⁶ %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.typed);
        ValueField field("X", "", c.unit, QString(), nullptr);
        EXPECT_EQ(typeInto(field, c.typed), QString::fromUtf8(c.shown));
    }
}

// The mark while typing agrees with what solving can read: a plain number too long to be a
// finite value is marked, one that is readable is not.
TEST(ValueField, AnUnreadablePlainNumberIsMarkedLikeAnyOtherUnreadableText)
{
    struct Case {
        std::string typed;
        bool readable;
    };
    const Case cases[] = {
        {std::string(300, '9'), true},   // 1e300
        {std::string(309, '9'), false},  // over the largest double
        {std::string(999, '9'), false},
        {std::string(1001, '1'), false},  // over the length limit
    };
    ValueField field("U", "", "V", QString(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        field.setText(QString::fromStdString(c.typed));
        EXPECT_EQ(std::isfinite(app::evalInput(c.typed)), c.readable);
        EXPECT_EQ(field.interp->text().contains(QStringLiteral("kan ikke læses")), !c.readable);
        if (c.readable) {
            EXPECT_TRUE(field.interp->text().isEmpty());
        }
    }
}

// The note is in the bad tone, which the house style draws in the theme's bad colour; a readable
// value is not.
TEST(ValueField, UnreadableTextIsShownInTheBadTone)
{
    ValueField field("U", "", "V", QString(), nullptr);
    for (const char* typed : {"abc", "4,7q", "2*", "x+1"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(typeInto(field, typed), QStringLiteral("kan ikke læses"));
        EXPECT_EQ(app::toneOf(field.interp), app::Tone::bad);
    }
    EXPECT_EQ(typeInto(field, "2*3"), QStringLiteral("= 6"));
    EXPECT_TRUE((app::toneOf(field.interp) == app::Tone::none));
}

TEST(ValueField, FreeTextFieldIsNeverInterpreted)
{
    ValueField field("vals", "Værdier", "", QString(), nullptr);
    field.freeText = true;
    for (const char* typed : {"4,7k", "abc", "1; 2; 3"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(typeInto(field, typed), QString());
    }
}

TEST(ValueField, NewFieldShowsNoReadingUntilItsTextIsSet)
{
    ValueField field("R", "", "Ω", QStringLiteral("4,7k"), nullptr);
    EXPECT_EQ(field.text(), QStringLiteral("4,7k"));
    EXPECT_EQ(field.interp->text(), QString());
    field.setText(QStringLiteral("4,7k"));  // same text: still refreshed
    EXPECT_EQ(field.interp->text(), QStringLiteral("= 4700"));
}

TEST(ValueField, FirstKeystrokeClearsTheErrorMark)
{
    ValueField field("I", "", "A", QStringLiteral("abc"), nullptr);
    field.setError(true);
    EXPECT_EQ(app::toneOf(field.edit), app::Tone::bad);
    QTest::keyClick(field.edit, Qt::Key_Backspace);
    EXPECT_EQ(app::toneOf(field.edit), app::Tone::none);
}

TEST(ValueField, SignalsForEveryChangeAndForEnter)
{
    ValueField field("I", "", "A", QString(), nullptr);
    QSignalSpy changed(&field, &ValueField::changed);
    QSignalSpy entered(&field, &ValueField::enterPressed);
    QTest::keyClicks(field.edit, QStringLiteral("12"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(entered.count(), 0);
    QTest::keyClick(field.edit, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);
}

TEST(ValueField, ShowsSymbolMarkupUnitAndDescription)
{
    ValueField field("U_R", "Spænding over <b>R</b>", "V", QString(), nullptr);
    ASSERT_NE(labelOfLook(field, app::Look::symbol), nullptr);
    EXPECT_EQ(labelOfLook(field, app::Look::symbol)->text(), QStringLiteral("U<sub>R</sub>"));
    ASSERT_NE(labelOfLook(field, app::Look::unit), nullptr);
    EXPECT_EQ(labelOfLook(field, app::Look::unit)->text(), QStringLiteral("V"));
    ASSERT_NE(labelOfLook(field, app::Look::desc), nullptr);
    EXPECT_EQ(labelOfLook(field, app::Look::desc)->text(), QStringLiteral("Spænding over <b>R</b>"));
    EXPECT_EQ(field.id(), QStringLiteral("U_R"));
}

namespace {

// What a field shows under a value typed with a unit, a bare prefix or "1.500", which reads two ways.
TEST(ValueField, ReadingSaysWhatAUnitOrAPointMeans)
{
    struct Case {
        const char* unit;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"kW", "5500 W", "= 5,5"},
        {"kW", "5,5 KW", "= 5,5"},
        {"kW", "5,5 k", "skal skrives i kW"},
        {"W", "1.500", "kan betyde 1,5 eller 1500"},
        {"W", "7.500 W", "kan betyde 7,5 eller 7500"},
        {"W", "1500", ""},
        {"", "85 %", "= 0,85"},
        {"", "5 kW", "skal skrives uden enhed"},
        {"Ω", "4,7 kohm", "= 4700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.unit);
        app::ValueField field(QStringLiteral("P"), "", c.unit, QString(), nullptr);
        field.readsUnit = true;
        field.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(field.interp->text().toStdString(), c.shown);
        // Both readings of a text that reads two ways are said in the error colour, as the page asks about it.
        EXPECT_EQ(app::toneOf(field.interp) == app::Tone::bad,
                  std::string(c.shown).rfind("kan betyde", 0) == 0 || std::string(c.shown).rfind("skal", 0) == 0);
    }
}

}  // namespace

// A row with room keeps its description beside the unit; a narrow one puts it under the edit,
// lined up with it, and is never wider than its view for the description's sake.
TEST(ValueField, DescriptionGoesUnderTheEditInANarrowRow)
{
    app::ValueField field(QStringLiteral("I_B"), "Belastningsstrøm – eller sikringens størrelse, hvis den er valgt",
                          "A", QString(), nullptr);
    QLabel* description = nullptr;
    for (QLabel* label : field.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Belastning"))) description = label;
    ASSERT_TRUE(description);
    struct Case {
        int width;
        bool below;
    };
    for (const Case c : {Case{760, false}, Case{380, true}, Case{760, false}}) {
        SCOPED_TRACE(c.width);
        field.resize(c.width, 60);
        field.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(field.hintBelow(), c.below);
        const QRect edit(field.edit->mapTo(&field, QPoint()), field.edit->size());
        const QRect hint(description->mapTo(&field, QPoint()), description->size());
        if (c.below) {
            EXPECT_GE(hint.top(), edit.bottom());
            // Without a reading to show, the description lines up with the edit.
            EXPECT_EQ(hint.left(), edit.left());
        } else {
            EXPECT_GT(hint.left(), edit.right());
        }
        EXPECT_LE(field.minimumSizeHint().width(), 380);
        EXPECT_LE(hint.right(), c.width);
    }
}
