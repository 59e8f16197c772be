#include "widgets/card.h"

#include "widgets/controls.h"
#include "widgets/value_field.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using app::Card;
using app::ValueField;

TEST(Card, FieldLookupGivesTheFirstOfAnIdOrNull)
{
    Card card(nullptr);
    ValueField* first = card.addField("U", "", "V");
    card.addField("I", "", "A");
    card.addField("U", "", "V");
    EXPECT_EQ(card.field("U"), first);
    EXPECT_EQ(card.field("u"), nullptr);
    EXPECT_EQ(card.field("R"), nullptr);
    ASSERT_EQ(card.fields().size(), 3u);
    EXPECT_EQ(card.fields().front(), first);
}

TEST(Card, ChoiceSelectsByExactValueElseTheFirst)
{
    struct Case {
        const char* current;
        int index;
    };
    const Case cases[] = {{"cu", 0}, {"al", 1}, {"AL", 0}, {"", 0}, {"fe", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        Card card(nullptr);
        QComboBox* combo = card.addChoice("Leder", app::makeChoices({{"cu", "Kobber"}, {"al", "Aluminium"}}),
                                          QString::fromUtf8(c.current));
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("Aluminium"));
        EXPECT_EQ(combo->currentIndex(), c.index);
    }
}

TEST(Card, SectionStartsANewGridAndFieldsOfOneGridLineUp)
{
    Card card(nullptr);
    ValueField* a = card.addField("U", "", "V");
    ValueField* b = card.addField("cosphi_x", "", "");
    card.addSection("Kabel");
    ValueField* c = card.addField("L", "", "m");
    EXPECT_EQ(a->parentWidget(), b->parentWidget());
    EXPECT_NE(a->parentWidget(), c->parentWidget());

    card.resize(700, 300);
    card.show();
    QCoreApplication::processEvents();
    const int ax = a->edit->mapTo(&card, QPoint()).x();
    EXPECT_EQ(b->edit->mapTo(&card, QPoint()).x(), ax);
    EXPECT_GT(c->edit->mapTo(&card, QPoint()).y(), b->edit->mapTo(&card, QPoint()).y());
}

TEST(Card, FieldValuesAreUntrimmedAndTheFirstOfAnIdWins)
{
    Card card(nullptr);
    card.addField("U", "", "V", " 230 ");
    card.addField("I_B", "", "A", "16");
    card.addField("U", "", "V", "400");
    const std::map<std::string, std::string> expected = {{"U", " 230 "}, {"I_B", "16"}};
    EXPECT_EQ(app::fieldValues(&card), expected);
}

TEST(Card, FillFieldsEmptiesOrRestoresExamplesAndClearsResults)
{
    Card card(nullptr);
    ValueField* u = card.addField("U", "", "V", "230");
    ValueField* r = card.addField("R", "", "Ω", "4,7k");
    ValueField* i = card.addField("I", "", "A");
    u->setText("12");
    i->edit->setPlaceholderText("= 48,936 mA");

    app::fillFields(&card, false);
    for (ValueField* f : card.fields()) {
        EXPECT_EQ(f->text(), QString());
        EXPECT_EQ(f->edit->placeholderText(), QString());
    }
    i->edit->setPlaceholderText("= 1 A");
    app::fillFields(&card, true);
    EXPECT_EQ(u->text(), QStringLiteral("230"));
    EXPECT_EQ(r->text(), QStringLiteral("4,7k"));
    EXPECT_EQ(r->interp->text(), QStringLiteral("= 4700"));
    EXPECT_EQ(i->text(), QString());
    EXPECT_EQ(i->edit->placeholderText(), QString());
}

TEST(Card, FocusGoesToTheFirstEmptyField)
{
    Card card(nullptr);
    card.addField("U", "", "V", "230");
    ValueField* empty1 = card.addField("R", "", "Ω");
    card.addField("I", "", "A");
    card.show();
    card.focusFirstEmpty();
    EXPECT_EQ(card.focusWidget(), empty1->edit);
}

TEST(Card, FocusStaysWhereItWasWhenNoFieldIsEmpty)
{
    Card card(nullptr);
    card.addField("U", "", "V", "230");
    card.addField("R", "", "Ω", "  ");  // blanks count as filled
    QPushButton* button = app::addButton(&card, card.addButtonRow(), "Beregn");
    card.show();
    button->setFocus();
    card.focusFirstEmpty();
    EXPECT_EQ(card.focusWidget(), button);
}

TEST(Card, ButtonRowKeepsButtonsInOrderBeforeItsStretch)
{
    Card card(nullptr);
    QHBoxLayout* row = card.addButtonRow();
    QPushButton* solve = app::addButton(&card, row, "Løs", app::Look::primary);
    QPushButton* clear = app::addButton(&card, row, "Ryd");
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(0)->widget(), solve);
    EXPECT_EQ(row->itemAt(1)->widget(), clear);
    EXPECT_NE(row->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(app::lookOf(solve), app::Look::primary);

    card.resize(600, 200);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_LT(solve->x(), clear->x());
    EXPECT_LT(clear->geometry().right(), 300);  // left-aligned
}
