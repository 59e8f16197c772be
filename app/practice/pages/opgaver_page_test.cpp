/*
 * Drives the tasks page against a local test server and a real data store, mostly through the
 * page's own buttons and fields, and reads the outcome from its labels, the stored values and the
 * requests that reached the server. Tests that begin with tasks put them in the store before the
 * page is made, since the page builds its cards from the store. Network replies arrive through the
 * event loop, so each check of a result comes after a wait. The fixture owns one page at a time,
 * made with the test window as its host, and ends background calls before it takes either down.
 */
#include "practice/pages/opgaver_page.h"

#include "circuit/model/circuit_json.h"
#include "circuit/model/circuit_text_test_support.h"
#include "school/api_client.h"
#include "school/background_call.h"
#include "school/dialog_test_support.h"
#include "school/https_test_server_test_support.h"
#include "school/sync_run.h"
#include "widgets/card.h"
#include "widgets/sheet_view.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

using app::Json;
using app::OpgaverPage;
using app::test::named;
using app::testing::route;

// Two resistors in series with given values: a circuit a student has worked on.
Json circuitJson(const std::string& mode, const std::string& value = "")
{
    // Only the first resistor gets the value. Tests find it again in the stored JSON as the first
    // item of "ch" under "root", under "v", and so can tell one circuit from another.
    fl::Circuit c = fl::test::circuitOf("S{R,R}", mode);
    c.root->children[0]->value = value;
    return fl::circuitToJson(c);
}

// The list's layout, its items in the order they stand: the task cards, or the line that says
// there are none.
QLayout* listOf(const OpgaverPage& page)
{
    return app::test::named<QWidget>(page, "listWidget")->layout();
}

class OpgaverPageTest : public app::test::ServerDialogTest {
protected:
    void SetUp() override
    {
        // The base class may skip the test; the window and the store are then left alone.
        ServerDialogTest::SetUp();
        if (IsSkipped()) return;
        fl::test::resetCircuitState();
        // The path is set before the window opens, so the window already works on this test's
        // store.
        app::dataStore().setPath(dataPath());
        openWindow();
    }
    void TearDown() override
    {
        // A call still running would write its reply to the store even with the page gone, as the
        // last two tests show, and so could reach into the next test.
        EXPECT_TRUE(QTest::qWaitFor([this] { return callsEnded(); }, 60000));
        // The client is shared, and a test may have shortened its deadline; the usual limits are
        // put back after every test.
        app::interfaceClient().setLimits(app::ApiClient::kDeadlineMs, app::ApiClient::kReplyCap);
        // The page goes before the window, because it keeps a plain pointer to the window as its
        // host.
        page_.reset();
        fl::test::resetCircuitState();
        WindowTest::TearDown();
    }

    // Can be called again in the same test. The old page is then deleted, so the references, cards
    // and labels a test took from it must be looked up anew.
    OpgaverPage& makePage()
    {
        page_ = std::make_unique<OpgaverPage>(window_.get());
        page_->resize(900, 700);
        page_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page_.get()));  // clicks reach a page that is on screen
        return *page_;
    }
    // Sets the replies of both addresses at once. The hand-in reply is read from answerReply_
    // here, so a change to that member takes effect only at the next call.
    void setTasksReply(const std::string& body, int status = 200)
    {
        Json routes = Json::object();
        routes["/api/tasks"] = route(status, body);
        routes["/api/tasks/answer"] = route(200, answerReply_);
        server->setRoutes(routes);
    }
    // Writes the stamp in both places a fetch does: inside "class_tasks" and alone under
    // "tasks_updated". A page that is already open renders the new tasks at onShown() only if the
    // stamp differs from the one it last showed.
    void storeTasks(const Json& tasks, double updated = 1)
    {
        Json reply = Json::object();
        reply["tasks"] = tasks;
        reply["updated"] = updated;
        app::dataStore().put("class_tasks", reply);
        app::dataStore().put("tasks_updated", updated);
    }

    // The task cards now in the list, in order.
    std::vector<app::Card*> cards() const
    {
        // Items that are not cards are passed over, so a list holding only its "no tasks" line
        // gives an empty vector. While a long list is still being built, only the cards made so
        // far are returned.
        std::vector<app::Card*> out;
        const QLayout* list = listOf(*page_);
        for (int i = 0; i < list->count(); ++i)
            if (auto* card = qobject_cast<app::Card*>(list->itemAt(i)->widget())) out.push_back(card);
        return out;
    }
    static QList<QPushButton*> buttons(const QWidget* card)
    {
        // Direct children only, so that buttons inside a widget nested in the card are not taken
        // for the card's own.
        return card->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    }
    static QPushButton* button(const QWidget* card, const QString& text)
    {
        for (QPushButton* b : buttons(card))
            if (b->text() == text) return b;
        // Null when the card has no such button; a test that is not sure of it asserts before it
        // clicks.
        return nullptr;
    }
    // The texts are returned as they were set, markup included, so a test sees "&lt;" where the
    // user sees "<". That is what makes the escaping testable.
    static QStringList labelTexts(const QWidget* card)
    {
        QStringList out;
        for (QLabel* l : card->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) out << l->text();
        return out;
    }
    QString listText() const
    {
        // The list must hold at least one item. If the first is a card, not a label, the result is
        // an empty string.
        auto* label = qobject_cast<QLabel*>(listOf(*page_)->itemAt(0)->widget());
        return label ? label->text() : QString();
    }

    // Fetches and waits until the result is shown.
    static void fetch(OpgaverPage& page)
    {
        QPushButton* button = named<QPushButton>(page, "fetchButton");
        page.fetchTasks();
        // The button is off as soon as fetchTasks() returns, as the result is handled later from
        // the event loop. It is on again once the result is shown, which makes it the signal to
        // wait for.
        EXPECT_FALSE(button->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 60000));
    }
    // Clicks a hand-in button and waits until its answer is shown.
    static void handIn(app::Card* card, const QString& text, QLabel* status)
    {
        QTest::mouseClick(button(card, text), Qt::LeftButton);
        // The click itself sets "Sender…", so any other text means the hand-in is over, whether it
        // went well or not. The caller must pass the status label of the same card. A failed
        // ASSERT leaves only this helper; the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([status] { return status->text() != "Sender…"; }, 60000));
    }

    std::string answerReply_ = "{}";
    std::unique_ptr<OpgaverPage> page_;
};

// An empty list has two texts: one for a store that has never had tasks, and one for a teacher who
// has sent none. The first is checked before any fetch.
TEST_F(OpgaverPageTest, FetchStoresTheReplyAndRendersIt)
{
    OpgaverPage& page = makePage();
    EXPECT_EQ(listText(),
              "Ingen opgaver endnu. Opgaverne hentes, når programmet starter med internet – "
              "eller tryk \"Hent opgaver igen\".");

    setTasksReply(R"({"tasks":[],"updated":3})");
    fetch(page);
    EXPECT_EQ(listText(), "Din lærer har ikke sendt nogen opgaver lige nu.");
    EXPECT_TRUE(named<QLabel>(page, "statusLabel")->text().startsWith("Opgaverne er hentet "));
    EXPECT_EQ(stored("tasks_updated").number, 3);
    const std::vector<Json> requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("path").str(), "/api/tasks");
    // The uid is empty because it is first made at a hand-in, and this test has none.
    EXPECT_EQ(requests[0].get("body").str(), R"({"uid":"","version":"1.0.30"})");

    // In this raw string the \n inside "text" is a JSON escape, which the parser turns into a line
    // break and the card into <br>. The third task has no id, and "updated" is a text where a
    // number is expected.
    setTasksReply(R"({"tasks":[{"id":"t1","title":"Ohm & <watt>","due":"2025-03-14",
        "text":"Linje et\n<b>Linje to</b>","circuit":)" +
                  circuitJson("ac").dump(0) + R"(},{"id":"t2","title":"Serie","circuit":)" + circuitJson("dc").dump(0) +
                  R"(},{"title":"Uden id","due":"2025-1-2"}],"updated":"ny"})");
    fetch(page);
    const std::vector<app::Card*> list = cards();
    ASSERT_EQ(list.size(), 3u);
    const QStringList first = labelTexts(list[0]);
    // Only & and < are escaped; > stays as it is, since it opens no tag on its own.
    EXPECT_TRUE(first.contains("Ohm &amp; &lt;watt>")) << first.join(" | ").toStdString();
    EXPECT_TRUE(first.contains("Afleveres 14.03.2025 · Kredsløb vedhæftet (vekselstrøm)"));
    EXPECT_TRUE(first.contains("Linje et<br>&lt;b>Linje to&lt;/b>"));
    EXPECT_TRUE(labelTexts(list[1]).contains("Kredsløb vedhæftet (jævnstrøm)"));
    EXPECT_EQ(labelTexts(list[2]).filter("Afleveres").size(), 0) << "2025-1-2 is not written as a date is";
    EXPECT_TRUE(labelTexts(list[2]).contains("Ikke afleveret"));
    EXPECT_EQ(stored("tasks_updated").number, 0) << "an \"updated\" that is no number";
    const Json seen = stored("tasks_seen");
    EXPECT_TRUE(seen.get("t1").boolOr(false));
    EXPECT_TRUE(seen.get("t2").boolOr(false));
    // The task without an id is marked under the empty key.
    EXPECT_TRUE(seen.get("").boolOr(false));
}

// Only a date of the calendar written as year-month-day is shown as the day it is due; anything
// else the server sends there is left out, never shown as if it were a date.
TEST_F(OpgaverPageTest, ADueDateIsShownOnlyWhenItIsADate)
{
    struct Case {
        const char* due;
        const char* shown;  // the due part of the card's line; "" for none
    };
    // 2000 is a leap year because 400 divides it; 1900 is not, as 100 divides it and 400 does not.
    // Several bad values are exactly ten characters long, such as "2026-12-2<" and "+025-03-14",
    // so a test of the length alone would let them through. The full-width and Arabic digits count
    // as digits in Unicode but not in a date as the server writes it.
    const Case cases[] = {
        {"2026-12-24", "Afleveres 24.12.2026"},
        {"2024-02-29", "Afleveres 29.02.2024"},
        {"2000-02-29", "Afleveres 29.02.2000"},
        {"0001-01-01", "Afleveres 01.01.0001"},
        {"2026-12-24<b>x</b>", ""},
        {"2026-12-2<", ""},
        {"2023-02-29", ""},
        {"1900-02-29", ""},
        {"2025-04-31", ""},
        {"2025-13-01", ""},
        {"2025-00-10", ""},
        {"2025-01-00", ""},
        {"0000-01-01", ""},
        {"2025-1-2", ""},
        {" 2025-03-14", ""},
        {"2025-03-14 ", ""},
        {"2025/03/14", ""},
        {"14-03-2025", ""},
        {"+025-03-14", ""},
        {"2025-03-1x", ""},
        {"２０２５-03-14", ""},
        {"٢٠٢٥-03-14", ""},
        {"", ""},
    };
    Json tasks = Json::parse("[]");
    for (const Case& c : cases) {
        Json task = Json::object();
        task["id"] = std::string("t") + c.due;
        task["title"] = "Opgave";
        // The value is parsed between quotes as it stands, so a case may hold no quote or
        // backslash.
        task["due"] = Json::parse(std::string("\"") + c.due + "\"");
        tasks.arr().push_back(task);
    }
    Json withCircuit = Json::object();  // the circuit's part of the line stays
    withCircuit["due"] = "2026-12-24<b>x</b>";
    withCircuit["circuit"] = circuitJson("dc");
    tasks.arr().push_back(withCircuit);
    // A number where a text belongs: 20261224 must not be read as a date either.
    Json notText = Json::object();
    notText["due"] = 20261224;
    tasks.arr().push_back(notText);
    storeTasks(tasks);
    makePage();

    // Past the first few, the cards come from the event loop.
    std::size_t all = std::size(cases) + 2;
    // The 23 cases and the two extra tasks make 25 cards. Indexing the list before all are there
    // would run past its end.
    ASSERT_TRUE(app::test::waitUntil([this, all] { return cards().size() == all; }));
    const std::vector<app::Card*> list = cards();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].due);
        const QStringList texts = labelTexts(list[i]);
        const QStringList due = texts.filter("Afleveres");
        if (*cases[i].shown) {
            // These tasks have no circuit, so the due part is the whole line. Comparing lists also
            // shows that exactly one label has it.
            EXPECT_EQ(due, QStringList{QString::fromUtf8(cases[i].shown)});
        } else {
            EXPECT_TRUE(due.isEmpty()) << due.join(" | ").toStdString();
            // A refused value must not turn up elsewhere on the card, neither escaped nor as
            // markup.
            EXPECT_TRUE(texts.filter("&lt;").isEmpty() && texts.filter("<b>").isEmpty())
                << texts.join(" | ").toStdString();
        }
    }
    EXPECT_TRUE(labelTexts(list[std::size(cases)]).contains("Kredsløb vedhæftet (jævnstrøm)"));
    EXPECT_TRUE(labelTexts(list[std::size(cases) + 1]).filter("Afleveres").isEmpty());
}

TEST_F(OpgaverPageTest, AFailedFetchLeavesTheStoreAsItWas)
{
    storeTasks(Json::parse(R"([{"id":"t1","title":"Gammel"}])"), 5);
    OpgaverPage& page = makePage();
    struct Case {
        int status;
        const char* body;
        const char* shown;
    };
    // Two kinds of failure: a status other than 200 is reported with its number whatever the body
    // says, while a 200 must carry an object whose "tasks" is an array. Valid JSON of another
    // shape, such as [1,2], is refused as well.
    const Case cases[] = {
        {503, "fejl", "Kunne ikke hente opgaverne: Serveren svarede med en fejl (503)."},
        {404, "<html>ikke her</html>", "Kunne ikke hente opgaverne: Serveren svarede med en fejl (404)."},
        {200, "<html>ikke json</html>", "Uventet svar fra serveren."},
        {200, R"({"tasks":{"id":"t9"}})", "Uventet svar fra serveren."},
        {200, "[1,2]", "Uventet svar fra serveren."},
    };
    // The same page is used throughout, so each case also shows that the fetch works again after
    // the failure before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        setTasksReply(c.body, c.status);
        fetch(page);
        EXPECT_EQ(named<QLabel>(page, "statusLabel")->text().toStdString(), c.shown);
        EXPECT_EQ(stored("tasks_updated").number, 5);
        EXPECT_EQ(stored("class_tasks").get("tasks").items.at(0).get("title").str(), "Gammel");
    }
}

// Which buttons a task card offers for its circuit, by access mode and switched-off features.
TEST_F(OpgaverPageTest, CircuitControlsFollowTheAccessMode)
{
    struct Case {
        const char* mode;  // nullptr: no "mode" member
        std::vector<std::string> locked;
        const char* circuitMode;
        QStringList shown;  // buttons of the circuit row, "*" marks primary
        bool notice;
    };
    const QString draw = "Vis tegningen", full = "Åbn i Tegn et kredsløb", guide = "Åbn fremgangsmåden";
    // "view" gives the drawing alone and ignores the locks. "guide" and "full" add one page each,
    // and no mode or an unknown one adds both. A locked page loses its button, and the notice
    // comes only when the mode allows a page but none is left. "veksel" locks drawing for AC
    // circuits alone: the same lock with a DC circuit changes nothing.
    const Case cases[] = {
        {"view", {}, "dc", {"*" + draw}, false},
        {"view", {"kreds", "kredsguide"}, "dc", {"*" + draw}, false},
        {"guide", {}, "dc", {draw, "*" + guide}, false},
        {"guide", {"kredsguide"}, "dc", {draw}, true},
        {"full", {}, "ac", {draw, "*" + full}, false},
        {"full", {"veksel"}, "ac", {draw}, true},
        {"full", {"veksel"}, "dc", {draw, "*" + full}, false},
        {nullptr, {}, "dc", {draw, "*" + full, guide}, false},
        {nullptr, {"kredsguide"}, "dc", {draw, "*" + full}, false},
        {nullptr, {"kreds", "kredsguide"}, "dc", {draw}, true},
        {"odd", {"kreds"}, "dc", {draw, guide}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "(none)") + " " + c.circuitMode);
        // The locks are set before the page is made, because the buttons are chosen as the card is
        // built.
        app::appConfig().lockedPages.clear();
        for (const std::string& id : c.locked) app::appConfig().lockedPages.insert(id);
        Json task = Json::object();
        task["id"] = "t";
        task["title"] = "T";
        if (c.mode) task["mode"] = c.mode;
        task["circuit"] = circuitJson(c.circuitMode);
        Json tasks = Json::object();
        tasks.arr().push_back(task);
        storeTasks(tasks);
        makePage();
        const std::vector<app::Card*> list = cards();
        ASSERT_EQ(list.size(), 1u);
        QStringList shown;
        for (QPushButton* b : buttons(list[0])) {
            // The hand-in buttons are children of the same card and say nothing about the access
            // mode.
            if (b->text() == "Aflever som løst" || b->text() == "Send som spørgsmål") continue;
            shown << (app::lookOf(b) == app::Look::primary ? "*" : "") + b->text();
        }
        EXPECT_EQ(shown, c.shown) << shown.join(", ").toStdString();
        const QString notice = QStringLiteral("Din lærer har slået ") +
                               (std::string(c.circuitMode) == "ac" ? "vekselstrøm" : "jævnstrøm") +
                               " i Tegn et kredsløb fra lige nu, så kredsløbet kan kun vises som tegning.";
        EXPECT_EQ(labelTexts(list[0]).contains(notice), c.notice);
    }
}

TEST_F(OpgaverPageTest, TheDrawingShowsTheTaskCircuitAndKeepsTheCurrentOne)
{
    // Three resistors against the task's two: a drawing that left its own circuit behind as the
    // current one would show as 2 in the count below.
    fl::setCurrentCircuit(fl::test::circuitOf("S{R,R,R}"));
    // A circuit without a "root" still gets its button; that it cannot be read is told only when
    // the drawing is opened.
    Json broken = Json::object();
    broken["mode"] = "dc";
    storeTasks(Json::parse(R"([{"id":"a","title":"A","circuit":)" + circuitJson("dc", "100").dump(0) +
                           R"(},{"id":"b","title":"B","circuit":)" + broken.dump(0) + "}]"));
    makePage();
    const std::vector<app::Card*> list = cards();
    ASSERT_EQ(list.size(), 2u);
    QPushButton* toggle = button(list[0], "Vis tegningen");
    ASSERT_TRUE(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    auto* view = list[0]->findChild<app::SheetView*>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(toggle->text(), "Skjul tegningen");
    EXPECT_NE(view->html().find("<img"), std::string::npos) << view->html().substr(0, 300);
    EXPECT_EQ(fl::currentCircuit().root->children.size(), 3u) << "the current circuit comes back";
    // Closing hides the view and does not delete it, so the pointer is still good.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(toggle->text(), "Vis tegningen");

    QTest::mouseClick(button(list[1], "Vis tegningen"), Qt::LeftButton);
    EXPECT_EQ(list[1]->findChild<app::SheetView*>()->html(), "<p>Kredsløbet kunne ikke læses.</p>");
}

TEST_F(OpgaverPageTest, OpeningACircuitStoresItAndGoesToItsPage)
{
    // Neither task has a "mode", so both pages are offered. The values 47 and 33 tell which
    // circuit ended up in which store key.
    storeTasks(Json::parse(R"([{"id":"a","title":"A","circuit":)" + circuitJson("dc", "47").dump(0) +
                           R"(},{"id":"b","title":"B","circuit":)" + circuitJson("ac", "33").dump(0) + "}]"));
    OpgaverPage& page = makePage();
    int asked = 0;
    page.confirmReplace = [&asked](const QString&) {
        ++asked;
        return true;
    };
    QTest::mouseClick(button(cards()[0], "Åbn fremgangsmåden"), Qt::LeftButton);
    // The procedure works on the same stored circuit as the drawing page, "kreds", so that is
    // where the DC circuit is looked for.
    EXPECT_EQ(window_->currentRoute(), "kredsguide");
    EXPECT_EQ(stored("kreds").get("root").get("ch").items.at(0).get("v").str(), "47") << stored("kreds").dump(0);
    window_->navigate("opgaver");
    QTest::mouseClick(button(cards()[1], "Åbn i Tegn et kredsløb"), Qt::LeftButton);
    // The button asks for the base route "kreds"; the circuit's own mode makes it "kredsac", with
    // "kreds_ac" as its place in the store. The DC circuit opened above is therefore not
    // overwritten, and no question is asked.
    EXPECT_EQ(window_->currentRoute(), "kredsac");
    EXPECT_EQ(stored("kreds_ac").get("root").get("ch").items.at(0).get("v").str(), "33");
    EXPECT_EQ(asked, 0) << "a new circuit holds nothing of the student's";

    // Something that cannot be read as a circuit ends with a message on the page.
    Json notCircuit = Json::object();
    notCircuit["src"] = Json::object();
    page.openCircuit(notCircuit, "kreds");
    EXPECT_EQ(named<QLabel>(page, "statusLabel")->text(), "Kredsløbet kunne ikke læses.");
}

TEST_F(OpgaverPageTest, OpeningAsksBeforeItReplacesTheStudentsOwnCircuit)
{
    const Json own = circuitJson("dc", "220");
    // 220 is the student's value and 47 the teacher's, so one look at the store tells whose
    // circuit is there.
    app::dataStore().put("kreds", own);
    storeTasks(Json::parse(R"([{"id":"a","title":"A","circuit":)" + circuitJson("dc", "47").dump(0) + "}]"));
    OpgaverPage& page = makePage();
    window_->navigate("opgaver");
    // The page's own question box is kept, to be put back for the second round.
    const auto questionBox = page.confirmReplace;
    QString question;
    page.confirmReplace = [&question](const QString& q) {
        question = q;
        return false;
    };
    QTest::mouseClick(button(cards()[0], "Åbn i Tegn et kredsløb"), Qt::LeftButton);
    EXPECT_TRUE(question.contains("erstatter dit eget kredsløb med jævnstrøm")) << question.toStdString();
    // A no must leave three things alone: the page shown, the stored circuit and the circuit in
    // memory.
    EXPECT_EQ(window_->currentRoute(), "opgaver");
    EXPECT_EQ(stored("kreds").dump(0), own.dump(0));
    EXPECT_EQ(fl::currentCircuit().root->children.at(0)->value, "220");

    // The real question box: "Nej" is its default, so Enter keeps the student's circuit.
    page.confirmReplace = questionBox;
    // The answer is set up before the click, since the click does not return while the box is
    // open.
    app::test::answerNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QTest::mouseClick(button(cards()[0], "Åbn i Tegn et kredsløb"), Qt::LeftButton);
    EXPECT_EQ(stored("kreds").dump(0), own.dump(0));

    page.confirmReplace = [](const QString&) { return true; };
    QTest::mouseClick(button(cards()[0], "Åbn i Tegn et kredsløb"), Qt::LeftButton);
    EXPECT_EQ(window_->currentRoute(), "kreds");
    EXPECT_EQ(stored("kreds").get("root").get("ch").items.at(0).get("v").str(), "47");
}

TEST_F(OpgaverPageTest, HandingInSendsTheAnswerAndKeepsTheRecord)
{
    storeTasks(Json::parse(R"([{"id":"t1","title":"Ohm"}])"));
    setTasksReply("{}");
    OpgaverPage& page = makePage();
    app::Card* card = cards().at(0);
    auto* answer = card->findChild<QLineEdit*>();
    // The label is found by its first text, before anything is handed in. The pointer is kept
    // because the text changes with every hand-in.
    QLabel* status = nullptr;
    for (QLabel* l : card->findChildren<QLabel*>())
        if (l->text() == "Ikke afleveret") status = l;
    ASSERT_TRUE(answer && status);

    // The blanks around the answer, and around the name below, are there to be trimmed: "42 V" and
    // "Ida" are what is sent and stored.
    QTest::keyClicks(answer, "  42 V ");
    QTest::mouseClick(button(card, "Aflever som løst"), Qt::LeftButton);
    // Without a name the page stops before it calls the server, so no request may have arrived.
    EXPECT_EQ(status->text(), "Skriv dit navn øverst først.");
    EXPECT_TRUE(server->takeRequests().empty());

    QTest::keyClicks(named<QLineEdit>(page, "nameEdit"), " Ida ");
    handIn(card, "Aflever som løst", status);
    const std::string uid = stored("class_uid").str();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{24}$").match(QString::fromStdString(uid)).hasMatch()) << uid;
    std::vector<Json> requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("path").str(), "/api/tasks/answer");
    // The body is compared whole, so a member more or less fails too. Its members are written in
    // alphabetical order, and the check of the question below relies on that to find "status"
    // right before "uid".
    EXPECT_EQ(requests[0].get("body").str(),
              R"({"answer":"42 V","id":"t1","name":"Ida","status":"done","uid":")" + uid + R"(","version":"1.0.30"})");
    EXPECT_EQ(stored("student_name").str(), "Ida");
    const Json record = stored("task_answers").get("t1");
    EXPECT_EQ(record.get("status").str(), "done");
    EXPECT_EQ(record.get("answer").str(), "42 V");
    // Day and month may have one digit or two, the time always has two and two, as in "3.5.2025
    // 09:07".
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,2}\.\d{1,2}\.\d{4} \d\d:\d\d$)")
                    .match(QString::fromStdString(record.get("at").str()))
                    .hasMatch());
    EXPECT_EQ(status->text().toStdString(), "Afleveret " + record.get("at").str());

    // A question replaces the record; the uid made the first time is used again.
    answer->setText("Hvad er R2?");
    handIn(card, "Send som spørgsmål", status);
    requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].get("body").str().find(R"("status":"question","uid":")" + uid), std::string::npos);
    EXPECT_EQ(stored("task_answers").get("t1").get("status").str(), "question");
    EXPECT_TRUE(status->text().startsWith("Sendt som spørgsmål "));

    // A refusal keeps the last record.
    answerReply_ = R"({"error":"Opgaven er <lukket>"})";
    setTasksReply("{}");
    answer->setText("Sent svar");
    handIn(card, "Aflever som løst", status);
    EXPECT_EQ(status->text(), "Kunne ikke sende: Opgaven er <lukket>");
    // The server's words are shown as plain text; as rich text, "<lukket>" would be taken for a
    // tag and vanish.
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(stored("task_answers").get("t1").get("answer").str(), "Hvad er R2?");

    // The page made anew shows the stored record.
    makePage();
    card = cards().at(0);
    EXPECT_EQ(card->findChild<QLineEdit*>()->text(), "Hvad er R2?");
    EXPECT_TRUE(labelTexts(card).filter("Sendt som spørgsmål ").size() == 1);
}

TEST_F(OpgaverPageTest, ShowingThePageRendersOnlyWhenTheStampChanged)
{
    storeTasks(Json::parse(R"([{"id":"a","title":"A"}])"), 7);
    OpgaverPage& page = makePage();
    app::Card* before = cards().at(0);
    page.onShown();
    // The same pointer means the card was not built again, so an answer half typed in it would
    // survive. The seen marks are set even when nothing is rendered.
    EXPECT_EQ(cards().at(0), before);
    EXPECT_TRUE(stored("tasks_seen").get("a").boolOr(false));

    storeTasks(Json::parse(R"([{"id":"a","title":"A"},{"id":"b","title":"B"}])"), 8);
    page.onShown();
    // No wait is needed here, as the first few cards are made before onShown() returns.
    EXPECT_EQ(cards().size(), 2u);
    app::Card* renewed = cards().at(0);
    page.onShown();
    EXPECT_EQ(cards().at(0), renewed) << "the new stamp is the one shown";
    EXPECT_TRUE(stored("tasks_seen").get("b").boolOr(false));

    // A task gone from the server leaves the list of those seen, so it is never longer than the
    // kept tasks.
    storeTasks(Json::parse(R"([{"id":"b","title":"B"}])"), 9);
    page.onShown();
    EXPECT_EQ(stored("tasks_seen").dump(0), R"({"b":true})");
}

// The longest list the program keeps, 100 tasks with titles and texts at their limits, is made
// whole: every card shows its task's title and text, whole and escaped, with its hand-in
// controls, and a card far down the list hands in its own task, also after the page narrowed.
TEST_F(OpgaverPageTest, TheFullListOpensWithEveryTaskShownAndUsable)
{
    const auto titleOf = [](std::size_t i) {
        // " Ohm" is 4 bytes, so the title stops at most 3 bytes short of the limit and never
        // passes it.
        std::string title = "Opgave " + std::to_string(i) + " <R&I>";
        while (title.size() + 4 <= app::kMaxTaskTitleBytes) title += " Ohm";
        return title;
    };
    const auto textOf = [](std::size_t i) {
        // The line added is 46 bytes though only 43 characters, since ø, å and Ω take two bytes
        // each. The margin of 60 covers it, so the text stays within the limit.
        std::string text = "Kreds " + std::to_string(i) + ":\n";
        while (text.size() + 60 <= app::kMaxTaskTextBytes) text += "Beregn strømmen, når U = 230 V & R < 47 Ω.\n";
        return text;
    };
    Json tasks = Json::parse("[]");
    for (std::size_t i = 0; i < app::kMaxTasks; ++i) {
        Json task = Json::object();
        task["id"] = "t" + std::to_string(i);
        task["title"] = titleOf(i);
        task["text"] = textOf(i);
        tasks.arr().push_back(task);
    }
    storeTasks(tasks);
    setTasksReply("{}");
    OpgaverPage& page = makePage();
    ASSERT_TRUE(app::test::waitUntil([this] { return cards().size() == app::kMaxTasks; }, 60000));
    app::test::settle();

    const std::vector<app::Card*> list = cards();
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList texts = labelTexts(list[i]);
        // Builds the text the card should hold. & has to be replaced first: done last, it would
        // turn the "&lt;" made from "<" into "&amp;lt;".
        const auto html = [](const std::string& s) {
            return QString::fromStdString(s)
                .replace('&', QStringLiteral("&amp;"))
                .replace('<', QStringLiteral("&lt;"))
                .replace('\n', QStringLiteral("<br>"));
        };
        EXPECT_TRUE(texts.contains(html(titleOf(i))));
        EXPECT_TRUE(texts.contains(html(textOf(i))));
        EXPECT_TRUE(texts.contains("Ikke afleveret"));
        for (const char* name : {"Aflever som løst", "Send som spørgsmål"}) {
            QPushButton* b = button(list[i], QString::fromUtf8(name));
            ASSERT_TRUE(b);
            // Visible as seen from the page's inner widget, which also holds for cards scrolled
            // out of sight.
            EXPECT_TRUE(b->isVisibleTo(app::test::named<QWidget>(page, "pageInner")) && b->isEnabled());
        }
    }

    // A card seen on screen is as tall as its text needs, at each width.
    app::Card* card = list.at(73);
    // Looks for "Kreds 73:" with its colon, which no other card's text begins with. It is asked
    // again after each change of width and does not keep a pointer from before.
    const auto textLabel = [card] {
        for (QLabel* l : card->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->text().startsWith("Kreds 73:")) return l;
        return static_cast<QLabel*>(nullptr);
    };
    // The narrower width wraps the text into more lines, so a height kept from the first round
    // would be wrong in the second.
    for (const int width : {900, 620}) {
        SCOPED_TRACE(width);
        page.resize(width, 700);
        app::test::settle();
        page.ensureWidgetVisible(textLabel(), 0, 0);
        ASSERT_TRUE(app::test::waitUntil([&page, card] {
            app::test::settle();
            return !card->visibleRegion().isEmpty() && page.verticalScrollBar()->value() > 0;
        }));
        page.repaint();
        app::test::settle();
        QLabel* shown = textLabel();
        ASSERT_TRUE(shown);
        // A label of its own with the same font, text and wrapping works out the height needed at
        // that width, independent of the page's layout.
        QLabel probe;
        probe.setFont(shown->font());
        probe.setWordWrap(true);
        probe.setTextFormat(Qt::RichText);
        probe.setText(shown->text());
        EXPECT_EQ(shown->height(), probe.heightForWidth(shown->width()));
    }

    QLabel* status = nullptr;
    for (QLabel* l : card->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->text() == "Ikke afleveret") status = l;
    ASSERT_TRUE(status);
    QTest::keyClicks(named<QLineEdit>(page, "nameEdit"), "Ida");
    QTest::keyClicks(card->findChild<QLineEdit*>(), "2,1 A");
    // The mouse click needs the button on screen, and this card is far down the list.
    page.ensureWidgetVisible(button(card, "Aflever som løst"));
    app::test::settle();
    handIn(card, "Aflever som løst", status);
    EXPECT_TRUE(status->text().startsWith("Afleveret "));
    const std::vector<Json> requests = server->takeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].get("body").str().find(R"("answer":"2,1 A","id":"t73")"), std::string::npos);
    EXPECT_EQ(stored("task_answers").get("t73").get("answer").str(), "2,1 A");
}

// A slow server keeps neither the window nor the page waiting: the fetch runs beside them.
TEST_F(OpgaverPageTest, TheWindowStaysLiveWhileTheServerTrickles)
{
    storeTasks(Json::parse(R"([{"id":"t1","title":"Gammel"}])"), 5);
    Json routes = Json::object();
    routes["/api/tasks"] = app::test::tricklingRoute(R"({"tasks":[],"updated":6,"pad":"@FILL@"})");
    server->setRoutes(routes);
    // Two seconds instead of the usual deadline, so the test soon sees the trickling reply given
    // up. TearDown() puts the limits back.
    app::interfaceClient().setLimits(2000, app::ApiClient::kReplyCap);
    OpgaverPage& page = makePage();
    QPushButton* fetchButton = named<QPushButton>(page, "fetchButton");
    QTest::mouseClick(fetchButton, Qt::LeftButton);
    EXPECT_FALSE(fetchButton->isEnabled());
    EXPECT_EQ(fetchButton->text(), "Henter…");

    // The timer can fire only if the event loop turns, so a fetch that blocked this thread would
    // hold the tick back.
    bool ticked = false;
    QTimer::singleShot(0, &page, [&ticked] { ticked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 60000));
    QTest::keyClicks(named<QLineEdit>(page, "nameEdit"), "Ida");
    window_->navigate("ohm");
    EXPECT_EQ(window_->currentRoute(), "ohm");
    EXPECT_EQ(named<QLineEdit>(page, "nameEdit")->text(), "Ida");
    EXPECT_FALSE(fetchButton->isEnabled()) << "the server is still trickling";

    ASSERT_TRUE(QTest::qWaitFor([fetchButton] { return fetchButton->isEnabled(); }, 60000));
    EXPECT_EQ(fetchButton->text(), "Hent opgaver igen");
    EXPECT_EQ(named<QLabel>(page, "statusLabel")->text().toStdString(),
              "Kunne ikke hente opgaverne: Serveren svarede ikke i tide. Prøv igen senere.");
    // The reply that never became whole carried 6; the stamp is still 5.
    EXPECT_EQ(stored("tasks_updated").number, 5);
    EXPECT_EQ(stored("class_tasks").get("tasks").items.at(0).get("title").str(), "Gammel");
}

// What the page keeps of a reply is bounded like the synchronisation run's, and a reply above
// the cap leaves the stored tasks as they were.
TEST_F(OpgaverPageTest, AFetchKeepsABoundedListAndRefusesAReplyAboveTheCap)
{
    storeTasks(Json::parse(R"([{"id":"t1","title":"Gammel"}])"), 5);
    OpgaverPage& page = makePage();
    Json routes = Json::object();
    routes["/api/tasks"] = route(200, R"({"tasks":[{"id":"t2","title":"Ny","junk":"@FILL@"}],"updated":6})");
    // 60 × 1024 × 1024 is 62,914,560 bytes of filling, above the cap, so the reply is refused as a
    // whole.
    routes["/api/tasks"]["fill"] = 60 * 1024 * 1024;
    server->setRoutes(routes);
    fetch(page);
    EXPECT_EQ(named<QLabel>(page, "statusLabel")->text().toStdString(),
              "Kunne ikke hente opgaverne: Svaret fra serveren var for stort.");
    EXPECT_EQ(stored("class_tasks").get("tasks").items.at(0).get("title").str(), "Gammel");

    // Half a million bytes pass the cap. The reply is taken, but "junk" is not among the members
    // kept, so only the id and the title are stored.
    routes["/api/tasks"]["fill"] = 500000;
    server->setRoutes(routes);
    fetch(page);
    EXPECT_EQ(stored("class_tasks").dump(0), R"({"tasks":[{"id":"t2","title":"Ny"}],"updated":6})");
    EXPECT_EQ(stored("tasks_updated").number, 6);
}

// A hand-in whose answer comes after its card is gone is still kept, and nothing touches the
// vanished card.
TEST_F(OpgaverPageTest, AnAnswerThatComesAfterThePageIsGoneIsKept)
{
    storeTasks(Json::parse(R"([{"id":"t1","title":"Ohm"}])"));
    Json routes = Json::object();
    routes["/api/tasks/answer"] = route(200, "{}", 0.5);
    server->setRoutes(routes);
    OpgaverPage& page = makePage();
    named<QLineEdit>(page, "nameEdit")->setText("Ida");
    app::Card* card = cards().at(0);
    card->findChild<QLineEdit*>()->setText("42 V");
    // The reply is delayed, so the buttons can be seen off while the hand-in is under way.
    QTest::mouseClick(button(card, "Aflever som løst"), Qt::LeftButton);
    EXPECT_FALSE(button(card, "Aflever som løst")->isEnabled());
    EXPECT_FALSE(button(card, "Send som spørgsmål")->isEnabled());
    page_.reset();
    // The wait asks the window, not the page: the call goes on after the page that started it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return app::test::backgroundCallsEnded(*window_); }, 60000));
    app::test::settle();
    EXPECT_EQ(stored("task_answers").get("t1").get("answer").str(), "42 V");
}

// A fetch still waiting for the server when the page goes: the reply is kept and nothing touches
// the vanished page.
TEST_F(OpgaverPageTest, AFetchThatEndsAfterThePageIsGoneIsKept)
{
    Json routes = Json::object();
    routes["/api/tasks"] =
        app::testing::heldRoute(200, R"({"tasks":[{"id":"t1","title":"Ny"}],"updated":7})", "fetch-after-page");
    server->setRoutes(routes);
    OpgaverPage& page = makePage();
    QTest::mouseClick(named<QPushButton>(page, "fetchButton"), Qt::LeftButton);
    // Waits until the request has reached the server, so the page really goes while a fetch is
    // under way and not before it began.
    ASSERT_TRUE(QTest::qWaitFor([] { return !server->takeRequests().empty(); }, 60000));
    EXPECT_FALSE(app::test::backgroundCallsEnded(*window_)) << "the server holds its reply";
    // The page is deleted before the reply is released; the other way round, the fetch could end
    // while the page still stood.
    page_.reset();
    server->release("fetch-after-page");
    ASSERT_TRUE(QTest::qWaitFor([this] { return app::test::backgroundCallsEnded(*window_); }, 60000));
    // Lets the events still queued run, so that one aimed at the deleted page would show itself
    // here.
    app::test::settle();
    EXPECT_EQ(stored("class_tasks").dump(0), R"({"tasks":[{"id":"t1","title":"Ny"}],"updated":7})");
    EXPECT_EQ(stored("tasks_updated").number, 7);
}

}  // namespace
