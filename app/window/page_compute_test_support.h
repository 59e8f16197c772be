#pragma once
// A page used as a user first tries it: a calculator given values it computes from, a circuit page
// solved.

#include "circuit/pages/kreds_page.h"
#include "core/wait_test_support.h"
#include "tools/pages/tool_page.h"
#include "tools/pages/tool_page_test_support.h"
#include "widgets/card.h"
#include "widgets/page.h"
#include "widgets/value_field.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace app::test {

// The page's shown, enabled button with the text; nullptr when it has none.
inline QPushButton* buttonNamed(Page& page, const QString& text)
{
    for (QPushButton* button : page.widget()->findChildren<QPushButton*>())
        if (button->isVisibleTo(&page) && button->isEnabled() && button->text() == text) return button;
    return nullptr;
}

// Fills a calculator's fields with values it computes from and computes.
inline void compute(ToolPage& page)
{
    auto* extra = page.findChild<QPushButton*>(QStringLiteral("extraButton"));  // not every page has one
    if (extra && extra->text() == QStringLiteral("Eksempel")) QTest::mouseClick(extra, Qt::LeftButton);
    const std::map<std::string, std::map<QString, QString>> inputs{
        {"komp", {{"P", "2000"}, {"cosphi1", "0,7"}, {"U", "230"}}},
        {"trafo", {{"U_P", "400"}, {"U_S", "230"}, {"S", "1000"}}},
        {"tri", {{"a", "3"}, {"b", "4"}}},
        {"kabel", {{"U", "230"}, {"I", "22,7"}, {"Lk", "35"}}},
        {"trefase", {{"U_N", "400"}, {"R", "10"}}},
    };
    const auto given = inputs.find(page.objectName().toStdString());
    for (ValueField* field : named<Card>(page, "card")->fields()) {
        if (!field->isVisibleTo(&page)) continue;
        if (given != inputs.end()) {
            const auto it = given->second.find(field->id());
            if (it != given->second.end()) field->setText(it->second);
        } else if (field->text().isEmpty()) {
            field->setText(QStringLiteral("1"));
        }
    }
    QTest::mouseClick(named<QPushButton>(page, "primaryButton"), Qt::LeftButton);
}

// A calculator computed, a circuit page solved (its sheet, made on the background work, shown);
// other pages as they open. True when the page computed something.
inline bool computeOrSolve(Page& page)
{
    if (auto* tool = dynamic_cast<ToolPage*>(&page);
        tool && tool->findChild<QPushButton*>(QStringLiteral("primaryButton"))) {
        compute(*tool);
        return true;
    }
    if (QPushButton* solve = buttonNamed(page, QStringLiteral("Beregn"))) {
        QTest::mouseClick(solve, Qt::LeftButton);
        if (const auto* circuit = dynamic_cast<const KredsPage*>(&page)) {
            EXPECT_TRUE(waitUntil([circuit] { return !circuit->computing(); }, 60000));
        }
        return true;
    }
    return false;
}

}  // namespace app::test
