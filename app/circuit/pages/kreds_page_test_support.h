#pragma once
// The circuit page on a real main window over a fresh store: building circuits with the page's
// own buttons, typing into its cells and fields, and answering its dialogs.

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/pages/circuit_editor.h"
#include "circuit/pages/kreds_page.h"
#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "widgets/flow_layout.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"
#include "window/window_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>

namespace app::test {

class KredsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every test starts from the stored (empty) circuits, not the last test's.
        fl::storeMode().reset();
        fl::setCurrentCircuit(fl::newCircuit());
    }
    void TearDown() override
    {
        page_.reset();
        WindowTest::TearDown();
        fl::storeMode().reset();
    }

    // A page of its own, shown at a typical size.
    KredsPage& make(KredsKind kind)
    {
        page_.reset();
        MainWindow& window = window_ ? *window_ : openWindow();
        page_ = std::make_unique<KredsPage>(&window, kind);
        page_->resize(1100, 900);
        page_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
        return *page_;
    }
    // The window's own page of the route, after navigating there.
    KredsPage& route(const char* id)
    {
        if (!window_) openWindow();
        window_->navigate(QString::fromUtf8(id));
        settle();
        auto* page = cachedPage<KredsPage>(*window_, QString::fromUtf8(id));
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // Until the sheet "Beregn" (or another way to it) asked for has shown its start, or its failure:
    // in the window it is made in a turn after the click's.
    // A pass of the event loop at a time, so that a long sheet is caught just as its start shows.
    static void computed(const KredsPage& p)
    {
        QDeadlineTimer deadline(60000);
        while (p.computing() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (p.computing()) QThread::msleep(1);  // the text is written on the background work
        }
        EXPECT_FALSE(p.computing());
    }

    static bool isAc(const KredsPage& p) { return p.kind() == KredsKind::ac || p.kind() == KredsKind::acGuide; }
    static bool isGuide(const KredsPage& p) { return p.kind() == KredsKind::dcGuide || p.kind() == KredsKind::acGuide; }

    static std::string sheet(const KredsPage& p) { return named<ResultArea>(p, "resultArea")->view()->html(); }
    static std::string notice(const KredsPage& p) { return named<SheetView>(p, "noticeView")->html(); }

    // The editing bar's button with exactly this text, or null.
    static QPushButton* barButton(const KredsPage& p, const QString& text)
    {
        for (int i = 0; i < named<FlowLayout>(p, "editLayout")->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(named<FlowLayout>(p, "editLayout")->itemAt(i)->widget()))
                if (b->text() == text) return b;
        return nullptr;
    }
    static QStringList barTexts(const KredsPage& p)
    {
        QStringList texts;
        // With nothing chosen, the hint in the bar's place.
        if (auto* hint = named<QLabel>(p, "chooseHint"); !hint->isHidden()) texts << hint->text();
        for (int i = 0; i < named<FlowLayout>(p, "editLayout")->count(); ++i) {
            QWidget* w = named<FlowLayout>(p, "editLayout")->itemAt(i)->widget();
            if (auto* b = qobject_cast<QPushButton*>(w)) texts << b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        }
        return texts;
    }
    static void clickBar(KredsPage& p, const QString& text)
    {
        QPushButton* b = barButton(p, text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static int rowOf(const KredsPage& p, const QString& name)
    {
        for (int row = 0; row < named<QTableWidget>(p, "componentTable")->rowCount(); ++row)
            if (auto* b = qobject_cast<QPushButton*>(named<QTableWidget>(p, "componentTable")->cellWidget(row, 0)))
                if (b->text() == name) return row;
        return -1;
    }
    static void select(KredsPage& p, const QString& name)
    {
        const int row = rowOf(p, name);
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(named<QTableWidget>(p, "componentTable")->cellWidget(row, 0), Qt::LeftButton);
    }
    static int columnOf(const KredsPage& p, const QString& header)
    {
        for (int col = 0; col < named<QTableWidget>(p, "componentTable")->columnCount(); ++col)
            if (named<QTableWidget>(p, "componentTable")->horizontalHeaderItem(col)->text() == header) return col;
        return -1;
    }
    static QLineEdit* cell(const KredsPage& p, const QString& name, const QString& header)
    {
        const int row = rowOf(p, name), col = columnOf(p, header);
        if (row < 0 || col < 0) return nullptr;
        return qobject_cast<QLineEdit*>(named<QTableWidget>(p, "componentTable")->cellWidget(row, col));
    }
    static void typeInto(QLineEdit* edit, const char* text)
    {
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    static void typeCell(KredsPage& p, const char* name, const char* text)
    {
        typeInto(cell(p, QString::fromUtf8(name), QString::fromUtf8("Værdi")), text);
    }
    static ValueField* sourceField(const KredsPage& p, const char* id)
    {
        for (int i = 0; i < named<QVBoxLayout>(p, "sourceLayout")->count(); ++i)
            if (auto* f = qobject_cast<ValueField*>(named<QVBoxLayout>(p, "sourceLayout")->itemAt(i)->widget()))
                if (f->id() == QString::fromUtf8(id)) return f;
        return nullptr;
    }
    static void typeSource(KredsPage& p, const char* id, const char* text)
    {
        ValueField* f = sourceField(p, id);
        ASSERT_NE(f, nullptr) << id;
        typeInto(f->edit, text);
    }

    // R1 ∥ R2 in series with R3, built with the page's buttons.
    static void buildMixedDc(KredsPage& p)
    {
        select(p, "R1");
        clickBar(p, QString::fromUtf8("+ Modstand parallelt"));
        QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
        clickBar(p, QString::fromUtf8("+ Modstand i serie"));
    }
    // R1 in series with L1 ∥ C1.
    static void buildMixedAc(KredsPage& p)
    {
        QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
        clickBar(p, QString::fromUtf8("+ Spole i serie"));
        select(p, "L1");
        clickBar(p, QString::fromUtf8("+ Kondensator parallelt"));
    }

    // Answers the next modal dialog: a text box gets the text and OK, a question box the button.
    static void answerText(const QString& text)
    {
        answerNextModal([text](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            input->setTextValue(text);
            input->accept();
        });
    }
    static void answerButton(const QString& buttonText, QString* shownText = nullptr)
    {
        answerNextModal([buttonText, shownText](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            if (shownText) *shownText = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == buttonText) {
                    b->click();
                    return;
                }
            FAIL() << "no button " << buttonText.toStdString();
        });
    }

    // The first "fix:" link of the html.
    static QString firstFixLink(const std::string& html)
    {
        const QRegularExpression link(QStringLiteral("href=\"(fix:[^\"]*)\""));
        const auto match = link.match(toQ(html));
        return match.hasMatch() ? match.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")) : QString();
    }

    static std::string storedText(const std::string& key) { return dataStore().get(key, Json()).dump(0); }

    std::unique_ptr<KredsPage> page_;
};

}  // namespace app::test
