#include "reference/pages/data_page.h"

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_json.h"
#include "core/qt_convert.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/settings_test_support.h"
#include "core/store_keys.h"
#include "practice/engine/flash_cards.h"
#include "practice/engine/practice_stats.h"
#include "school/sync_run.h"
#include "tools/solvers/ac_solver.h"
#include "widgets/sheet_view.h"
#include "window/routes.h"
#include "window/window_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using app::DataPage;
using app::Json;
using app::test::named;

// Clicks the button with this text in the next message box and keeps its text; then, when
// given, answers the box after it with the button thenText (a read file's question comes after
// the read, so the second answer must wait for the first).
void answerBox(const QString& buttonText, QString* shownText = nullptr, bool* plain = nullptr,
               const QString& thenText = QString())
{
    app::test::answerNextModal([buttonText, shownText, plain, thenText](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box);
        if (shownText) *shownText = box->text();
        if (plain) *plain = box->textFormat() == Qt::PlainText;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonText || (buttonText == "OK" && box->buttons().size() == 1)) {
                b->click();
                if (!thenText.isEmpty()) answerBox(thenText);
                return;
            }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        box->reject();
    });
}

class DataPageTest : public app::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        app::requestRestart(false);
        openWindow();
    }
    void TearDown() override
    {
        page_.reset();
        app::requestRestart(false);
        if (!mounted_.isEmpty()) umount(mounted_.toLocal8Bit().constData());
        WindowTest::TearDown();
    }
    DataPage& makePage()
    {
        page_ = std::make_unique<DataPage>(window_.get());
        page_->quitProgram = [this] { ++quits_; };
        page_->resize(900, 700);
        page_->show();
        return *page_;
    }
    QString file(const QString& name) const { return dir_.path() + "/" + name; }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A tmpfs of 16 KiB inside the test folder, or empty when this system cannot mount one.
    QString tinyDisk()
    {
        const QString path = file("tiny");
        QDir().mkpath(path);
        if (mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", 0, "size=16k") != 0) return QString();
        mounted_ = path;
        return path;
    }
    static std::map<std::string, std::string> storedTexts()
    {
        std::map<std::string, std::string> out;
        for (const std::string& key : app::dataStore().keys()) out[key] = app::dataStore().get(key).dump(0);
        return out;
    }
    // Reads the file as the button does and waits until the page has dealt with it.
    static void readAndWait(DataPage& page, const QString& path)
    {
        page.readDataFile(path);
        EXPECT_TRUE(app::test::waitUntil([&page] { return !page.reading(); }, 60000));
    }
    // The store as the next start finds it: first what the program's shutdown does (the file made
    // to hold every change, those the window's writer has not written yet included), then the
    // file read afresh by a store that takes changes again.
    bool restartStore() const
    {
        app::requestRestart(false);
        if (!app::dataStore().flush()) return false;
        app::dataStore().setPath(dataPath());
        return app::dataStore().load();
    }
    std::string statusText() const { return named<QLabel>(*page_, "status")->text().toStdString(); }
    bool statusIsError() const { return app::toneOf(named<QLabel>(*page_, "status")) == app::Tone::bad; }

    std::unique_ptr<DataPage> page_;
    QString mounted_;
    int quits_ = 0;
};

// A student's store: statistics, flash cards, an exam, the circuit and a saved one, settings and
// what pages keep.
void putStudentsStore()
{
    const Json circuit = fl::circuitToJson(fl::newCircuit());
    Json saved = Json::object();
    saved["Opgave 1"] = circuit;
    const std::pair<const char*, Json> entries[] = {
        {"komma", Json(false)},
        {"rund", Json("d2")},
        {"theme", Json("dark")},
        {"ov_stats", Json::parse(R"({"d":{},"f":{},"t":{"el":{"last":1,"n":9,"r":4}}})")},
        {"fc", Json::parse(R"({"kort":{"b":3,"due":0,"n":5,"ok":4}})")},
        {"exam_hist", Json::parse(R"([{"c":"alle","d":"5.3.2026","n":10,"s":8,"t":"12:00"}])")},
        {"kreds", circuit},
        {"kreds_saved", saved},
        {"minform", Json::parse(R"(["ohm","XL"])")},
        {"ov_cat", Json("el")},
        {"student_name", Json("Ida")},
        {"usage_starts", Json(3)},
    };
    app::StoreBatch batch;
    for (const auto& [key, value] : entries) app::dataStore().put(key, value);
}

// The entries of a data file as the store reads them: key (without "fs_") to its value's text.
std::map<std::string, std::string> entriesOfFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    Json document;
    EXPECT_TRUE(app::DataStore::readImportDocument(f.readAll().toStdString(), document));
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : document.get("data").members()) {
        Json parsed;
        out[key.substr(3)] = Json::tryParse(value.text, parsed) ? parsed.dump(0) : "(no JSON) " + value.text;
    }
    return out;
}

// "1 gemt ting", "3 gemte ting": written here for the expected texts.
std::string countedEntries(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " gemt ting" : " gemte ting");
}

TEST_F(DataPageTest, ExportThenImportRestoresEveryEntry)
{
    app::dataStore().put("komma", Json(false));
    app::dataStore().put("minform", Json::parse(R"(["ohm","XL"])"));
    app::dataStore().put("ordliste_q", Json("Spænding & <strøm>"));
    app::dataStore().put("telemetry", Json(true));
    app::dataStore().put("class_uid", Json("fil0000000000000000000000"));
    DataPage& page = makePage();
    const QString path = file("eksport.json");
    page.writeDataFile(path);
    EXPECT_EQ(statusText(),
              "✓ Gemt som <b>" + path.toStdString() + "</b>. Gem filen et sikkert sted – fx sammen med programmet.");
    EXPECT_FALSE(statusIsError());
    const std::map<std::string, std::string> exported = storedTexts();

    // Another computer: other entries, its own consent and ids.
    for (const std::string& key : app::dataStore().keys()) app::dataStore().remove(key);
    app::dataStore().put("tema", Json("mørk"));
    app::dataStore().put("telemetry", Json(false));
    app::dataStore().put("telemetry_uid", Json("egen111111111111111111111"));

    QString question;
    bool plain = false;
    answerBox("Ja", &question, &plain, "OK");
    readAndWait(page, path);
    EXPECT_TRUE(
        question.startsWith("Dine nuværende data (statistik, formelkort, eksamener, kredsløb og "
                            "indstillinger) bliver erstattet af dem i filen fra "));
    EXPECT_TRUE(question.endsWith(". Fortsæt?"));
    EXPECT_TRUE(plain);

    std::map<std::string, std::string> expected = exported;
    expected["telemetry"] = "false";
    expected["telemetry_uid"] = "\"egen111111111111111111111\"";
    expected.erase("class_uid");
    EXPECT_EQ(storedTexts(), expected);
    EXPECT_TRUE(app::restartRequested());
    EXPECT_EQ(quits_, 1);

    // The file on disk holds the import, so the new copy reads it.
    app::DataStore reread;
    reread.setPath(dataPath());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("ordliste_q").str(), "Spænding & <strøm>");
    EXPECT_FALSE(reread.get("tema").isString());
}

TEST_F(DataPageTest, FilesThatAreNoDataFileAreRefused)
{
    app::dataStore().put("komma", Json(true));
    DataPage& page = makePage();
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        const char* shown;
    };
    const Case cases[] = {
        {"mangler.json", nullptr, "Filen kunne ikke læses."},
        {"tom.json", "", "Det er ikke en datafil fra Tivalo."},
        {"skadet.json", R"({"app":"Tivalo","data":{"fs_x":"1")", "Det er ikke en datafil fra Tivalo."},
        {"fremmed.json", R"({"app":"Andet","data":{}})", "Det er ikke en datafil fra Tivalo."},
        {"ingen-data.json", R"({"app":"Tivalo","data":[]})", "Det er ikke en datafil fra Tivalo."},
        {"liste.json", R"([{"app":"Tivalo"}])", "Det er ikke en datafil fra Tivalo."},
    };
    const auto before = storedTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content) writeFile(file(c.name), c.content);
        readAndWait(page, file(c.name));
        EXPECT_EQ(statusText(), c.shown);
        EXPECT_TRUE(statusIsError());
        EXPECT_EQ(storedTexts(), before);
    }
    EXPECT_FALSE(app::restartRequested());
}

// An older file must not lift what the teacher switched off, nor bring old tasks back.
TEST_F(DataPageTest, AnImportKeepsThisInstallationsSwitchOffsAndTasks)
{
    const Json exam = Json::parse(R"({"locked":["kreds","formler"],"name":"Eksamen"})");
    const Json tasks = Json::parse(R"({"tasks":[{"id":"ny","title":"Ny opgave"}],"updated":9})");
    struct Case {
        const char* what;
        bool ownProfile;
    };
    for (const Case c : {Case{"own profile and tasks", true}, Case{"none of its own", false}}) {
        SCOPED_TRACE(c.what);
        for (const std::string& key : app::dataStore().keys()) app::dataStore().remove(key);
        if (c.ownProfile) {
            app::dataStore().put("school_profile", exam);
            app::dataStore().put("class_tasks", tasks);
            app::dataStore().put("tasks_updated", 9);
            app::dataStore().put("class_stats", true);  // the teacher's switch, which the statistics say
        }
        writeFile(file("gammel.json"),
                  R"({"app":"Tivalo","saved":"2025-09-01T08:00:00.000Z","data":{
                      "fs_school_profile":"{\"locked\":[],\"name\":\"\"}",
                      "fs_class_tasks":"{\"tasks\":[{\"id\":\"gl\",\"title\":\"Gammel\"}],\"updated\":2}",
                      "fs_tasks_updated":"2","fs_class_stats":"false","fs_komma":"true"}})");
        DataPage& page = makePage();
        answerBox("Ja", nullptr, nullptr, "OK");
        readAndWait(page, file("gammel.json"));
        EXPECT_EQ(stored("komma").dump(), "true");
        if (c.ownProfile) {
            EXPECT_EQ(stored("school_profile").dump(), exam.dump());
            EXPECT_EQ(stored("class_tasks").dump(), tasks.dump());
            EXPECT_EQ(stored("tasks_updated").numberOr(0), 9);
            EXPECT_EQ(stored("class_stats").dump(), "true");
        } else {
            EXPECT_TRUE(stored("school_profile").isNull());
            EXPECT_TRUE(stored("class_tasks").isNull());
            EXPECT_TRUE(stored("tasks_updated").isNull());
            EXPECT_TRUE(stored("class_stats").isNull());
        }
        ASSERT_TRUE(restartStore());  // the store takes changes again
    }
}

// The size decides before anything is read: neither a huge file nor an endless device is
// read into memory.
TEST_F(DataPageTest, AFileAboveTheLimitIsRefusedBeforeItIsRead)
{
    app::dataStore().put("komma", Json(true));
    DataPage& page = makePage();
    const QString huge = file("kæmpe.json");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"app":"Tivalo","data":{}})");
        ASSERT_TRUE(f.resize(app::kMaxDataFileBytes + 1));  // sparse: takes no disk
    }
    const auto before = storedTexts();
    for (const QString& path : {huge, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        readAndWait(page, path);
        EXPECT_EQ(statusText(), "Filen er for stor til at være en datafil fra Tivalo.");
        EXPECT_TRUE(statusIsError());
        EXPECT_EQ(storedTexts(), before);
    }
    EXPECT_FALSE(app::restartRequested());
}

// A heavy year of use (a hundred saved circuits of 60 components, daily statistics, 400 flash
// cards) is far below the limit and is read whole.
TEST_F(DataPageTest, AHeavyYearsFileIsFarBelowTheLimit)
{
    std::string node = R"({"I":"","P":"","U":"","id":"n1","k":"R","r":"","v":"4700"})";
    std::string circuit = R"({"mode":"dc","root":{"I":"","P":"","R":"","U":"","ch":[)";
    for (int i = 0; i < 60; ++i) circuit += (i ? "," : "") + node;
    circuit += R"(],"id":"root","k":"S"},"sel":null,"src":{"U":"230","f":"50"}})";
    Json saved = Json::object();
    for (int i = 0; i < 100; ++i) saved["Opgave " + std::to_string(i)] = Json::parse(circuit);
    app::dataStore().put("kreds_saved", saved);
    Json cards = Json::object();
    for (int i = 0; i < 400; ++i)
        cards["kort" + std::to_string(i)] = Json::parse(R"({"b":3,"due":1767225600000,"n":12,"ok":9})");
    app::dataStore().put("fc", cards);
    Json days = Json::object();
    for (int i = 0; i < 366; ++i) days["dag" + std::to_string(i)] = Json::parse(R"({"n":30,"r":25})");
    Json stats = Json::object();
    stats["d"] = days;
    app::dataStore().put("ov_stats", stats);
    const std::size_t size = app::dataStore().toText().size();
    EXPECT_LT(size * 6, static_cast<std::size_t>(app::kMaxDataFileBytes)) << size;

    DataPage& page = makePage();
    page.writeDataFile(file("år.json"));
    answerBox("Ja", nullptr, nullptr, "OK");
    readAndWait(page, file("år.json"));
    EXPECT_EQ(stored("kreds_saved").dump(), saved.dump());
    EXPECT_TRUE(app::restartRequested());
}

// A circuit at every limit: the most nodes, every text at its longest in JSON (a control
// character is written \u0001), the most sources; numbered so that ids and names differ.
fl::Circuit largestCircuit(fl::CircuitMode mode)
{
    const auto text = [](std::size_t room, int number) {
        const std::string digits = std::to_string(number);
        return std::string(room - digits.size(), '\x01') + digits;
    };
    const std::size_t most = fl::maxCircuitTextChars;
    fl::Circuit c;
    c.mode = mode;
    c.sel = text(most, 0);
    for (int i = 0; c.src.size() < fl::maxCircuitSources; ++i) c.src[text(most, i)] = text(most, i);
    for (auto& entry : c.src) entry.second = text(most, 1);
    c.root = std::make_shared<fl::CNode>();
    c.root->kind = "S";
    c.root->id = "root";
    c.root->isGroup = true;
    c.root->knownR = c.root->knownU = c.root->knownI = c.root->knownP = text(most, 2);
    for (int i = 1; i < fl::maxCircuitNodes; ++i) {
        auto node = std::make_shared<fl::CNode>();
        node->kind = "R";
        node->id = text(most, i);
        node->value = node->ownR = node->knownU = node->knownI = node->knownP = text(most, i);
        c.root->children.push_back(node);
    }
    return c;
}

// The largest store the program makes is written and read back whole: the most saved circuits
// under the longest names, the current circuits and the kept tasks, each at its limits, beside
// a heavy year of everything else.
TEST_F(DataPageTest, AStoreFilledToEveryLimitIsExportedAndImportedBackWhole)
{
    const Json dcCircuit = fl::circuitToJson(largestCircuit(fl::CircuitMode::dc));
    const Json acCircuit = fl::circuitToJson(largestCircuit(fl::CircuitMode::ac));
    ASSERT_TRUE(fl::circuitJsonFits(dcCircuit));
    ASSERT_LE(dcCircuit.dump(0).size(), fl::maxCircuitJsonBytes);
    Json saved = Json::object();
    for (std::size_t i = 0; i < fl::maxSavedCircuits; ++i) {
        const std::string number = std::to_string(i);
        saved[std::string(fl::maxSavedCircuitNameChars - number.size(), '\x01') + number] = dcCircuit;
    }
    app::dataStore().put("kreds_saved", saved);
    app::dataStore().put("kreds", dcCircuit);
    app::dataStore().put("kreds_ac", acCircuit);

    Json tasks = Json::parse("[]");
    for (std::size_t i = 0; i < app::kMaxTasks; ++i) {
        Json task = Json::object();
        task["id"] = std::string(app::kMaxTaskTitleBytes - 3, '\x01') + std::to_string(100 + i);
        task["title"] = std::string(app::kMaxTaskTitleBytes, '"');
        task["text"] = std::string(app::kMaxTaskTextBytes, '\x01');
        task["circuit"] = acCircuit;
        tasks.arr().push_back(task);
    }
    Json reply = Json::object();
    reply["tasks"] = tasks;
    reply["updated"] = 1.7e9;
    Json kept;
    ASSERT_TRUE(app::keptTaskList(reply.dump(0), kept));
    app::dataStore().put("class_tasks", kept);
    Json cards = Json::object();
    for (int i = 0; i < 400; ++i)
        cards["kort" + std::to_string(i)] = Json::parse(R"({"b":3,"due":1767225600000,"n":12,"ok":9})");
    app::dataStore().put("fc", cards);
    app::dataStore().put("komma", Json(false));
    const std::map<std::string, std::string> exported = storedTexts();

    DataPage& page = makePage();
    const QString path = file("alt.json");
    page.writeDataFile(path);
    EXPECT_FALSE(statusIsError()) << statusText();
    EXPECT_LE(QFile(path).size(), app::kMaxDataFileBytes);

    // Everything but this installation's own keys goes; the import brings it all back.
    for (const std::string& key : app::dataStore().keys())
        if (key != "class_tasks") app::dataStore().remove(key);
    app::dataStore().put("tema", Json("mørk"));
    answerBox("Ja", nullptr, nullptr, "OK");
    readAndWait(page, path);
    EXPECT_TRUE(app::restartRequested()) << statusText();
    EXPECT_TRUE(storedTexts() == exported);
    std::size_t readable = 0;
    const Json imported = app::dataStore().get("kreds_saved");
    for (const auto& [name, circuit] : imported.members()) {
        fl::Circuit read;
        readable += fl::circuitFromJson(circuit, read) ? 1 : 0;
    }
    EXPECT_EQ(readable, fl::maxSavedCircuits);
}

// A file near the limit, most of it in members the import passes over, is read on a worker:
// the window's event loop runs and the page shows it is busy until the question comes.
TEST_F(DataPageTest, AFileIsReadOffTheWindowsThreadWhileThePageShowsItIsBusy)
{
    app::dataStore().put("komma", Json(true));
    DataPage& page = makePage();
    std::string text = R"({"app":"Tivalo","saved":"2026-03-05T14:07:09.000Z","data":{"fs_komma":"false","fs_stor":")" +
                       std::string(1 << 20, 'z') + R"("},"pad":[)";
    while (text.size() + 64 < static_cast<std::size_t>(app::kMaxDataFileBytes)) text += R"([1,{"a":[true,null]}],)";
    text += "0]}";
    ASSERT_LE(text.size(), static_cast<std::size_t>(app::kMaxDataFileBytes));
    writeFile(file("næsten.json"), QByteArray::fromStdString(text));
    const auto before = storedTexts();

    QPushButton* loadButton = named<QPushButton>(page, "loadButton");
    QPushButton* saveButton = named<QPushButton>(page, "saveButton");
    bool loopRan = false, busyMeanwhile = false;
    // Posted before the read starts, so it runs before the worker's result can be handled.
    QTimer::singleShot(0, [&] {
        loopRan = true;
        busyMeanwhile = page.reading() && !loadButton->isEnabled() && !saveButton->isEnabled() &&
                        loadButton->text() == QStringLiteral("Henter…");
    });
    QString question;
    answerBox("Nej", &question);
    page.readDataFile(file("næsten.json"));
    EXPECT_TRUE(page.reading());
    EXPECT_FALSE(loadButton->isEnabled());
    EXPECT_TRUE(question.isEmpty()) << "the question waits for the read";
    EXPECT_TRUE(app::test::waitUntil([&page] { return !page.reading(); }, 60000));
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(question.endsWith("i filen fra 5.3.2026. Fortsæt?")) << question.toStdString();
    EXPECT_TRUE(loadButton->isEnabled());
    EXPECT_TRUE(saveButton->isEnabled());
    EXPECT_EQ(loadButton->text(), QStringLiteral("Hent data fra en fil"));
    EXPECT_EQ(storedTexts(), before);
}

// An export is measured as the exact text it writes: at the import's limit it is written, one
// byte past it nothing is, and the user is told why.
TEST_F(DataPageTest, AnExportAnImportCouldNotReadIsRefusedAndWritesNothing)
{
    DataPage& page = makePage();
    app::dataStore().put("fyld", Json(std::string()));
    const std::size_t empty = app::dataStore().toText().size();
    const auto limit = static_cast<std::size_t>(app::kMaxDataFileBytes);
    struct Case {
        std::size_t size;
        bool written;
    };
    for (const Case c : {Case{limit, true}, Case{limit + 1, false}}) {
        SCOPED_TRACE(c.size);
        app::dataStore().put("fyld", Json(std::string(c.size - empty, 'x')));
        ASSERT_EQ(app::dataStore().toText().size(), c.size);
        const QString path = file(QString::number(c.size) + ".json");
        page.writeDataFile(path);
        EXPECT_EQ(QFile::exists(path), c.written);
        EXPECT_NE(statusIsError(), c.written);
        if (!c.written)
            EXPECT_EQ(statusText(),
                      "Dine data fylder for meget til en fil, der kan hentes ind igen, så intet er "
                      "gemt. Slet fx nogle gemte kredsløb, og prøv igen.");
        else
            EXPECT_EQ(QFile(path).size(), static_cast<qint64>(c.size));
    }
}

// An export of more entries than an import takes is refused as one too large is, naming the
// entries; at the limit it is written and read back.
TEST_F(DataPageTest, AnExportOfMoreEntriesThanAnImportTakesIsRefused)
{
    DataPage& page = makePage();
    struct Case {
        std::size_t entries;
        bool written;
    };
    for (const Case c : {Case{app::kMaxDataFileEntries, true}, Case{app::kMaxDataFileEntries + 1, false}}) {
        SCOPED_TRACE(c.entries);
        {
            app::StoreBatch batch;
            for (std::size_t i = 0; app::dataStore().keys().size() < c.entries; ++i)
                app::dataStore().put("fyld_" + std::to_string(i), Json(1));
        }
        ASSERT_EQ(app::dataStore().keys().size(), c.entries);
        const QString path = file(QString::number(c.entries) + ".json");
        page.writeDataFile(path);
        EXPECT_EQ(QFile::exists(path), c.written);
        EXPECT_NE(statusIsError(), c.written) << statusText();
        if (!c.written) {
            EXPECT_EQ(statusText(),
                      "Dine data har 1001 gemte ting, men en fil, der kan hentes ind igen, kan højst "
                      "have 1000, så intet er gemt.");
            continue;
        }
        QString question;
        answerBox("Nej", &question);
        readAndWait(page, path);
        EXPECT_TRUE(question.endsWith("Fortsæt?")) << statusText();
    }
}

// The window closed while a file is read: the question never comes, as there is no window to
// ask from, and nothing changes.
TEST_F(DataPageTest, ClosingTheWindowWhileAFileIsReadAsksNothing)
{
    app::dataStore().put("komma", Json(true));
    DataPage& page = makePage();
    writeFile(file("a.json"), R"({"app":"Tivalo","data":{"fs_komma":"false"}})");
    QString question;
    answerBox("Nej", &question);
    page.readDataFile(file("a.json"));
    window_->close();  // before the read's result can come back
    EXPECT_TRUE(app::test::waitUntil([&page] { return !page.reading(); }, 60000));
    app::test::settle();
    EXPECT_EQ(app::test::dropWaitingAnswers(), 1) << "asked: " << question.toStdString();
    EXPECT_EQ(stored("komma").dump(), "true");
    EXPECT_EQ(quits_, 0);
}

// A file within the limit whose entries the store would write larger (one a line, every value
// escaped as the writer escapes it) is refused before the question; so is a file of more entries
// than the program ever writes, without reading them all.
TEST_F(DataPageTest, AnImportTheStoreWouldWriteTooLargeIsRefused)
{
    app::dataStore().put("komma", Json(true));
    app::dataStore().flush();
    DataPage& page = makePage();
    const auto limit = static_cast<std::size_t>(app::kMaxDataFileBytes);
    // Entries the program reads: circuits set aside, numbered, and a long typed text.
    std::string compact = R"({"app":"Tivalo","data":{)";
    for (int i = 0; i < 900; ++i) compact += "\"fs_kreds_ulaest-" + std::to_string(i) + R"(":"{\"root\":{}}",)";
    compact += R"("fs_inst_ip":"\")";
    compact += std::string(limit - compact.size() - 5, 'x') + "\\\"\"}}";
    ASSERT_EQ(compact.size(), limit);
    Json parsed;
    ASSERT_TRUE(app::DataStore::readImportDocument(compact, parsed));
    ASSERT_GT(app::DataStore::importedFileSize(parsed), limit);
    writeFile(file("kompakt.json"), QByteArray::fromStdString(compact));

    std::string many = R"({"app":"Tivalo","data":{)";
    for (int i = 0; i < 100000; ++i) many += (i ? ",\"fs_k" : "\"fs_k") + std::to_string(i) + "\":\"1\"";
    writeFile(file("mange.json"), QByteArray::fromStdString(many + "}}"));

    const auto before = storedTexts();
    struct Case {
        const char* name;
        const char* shown;  // the real reason
    };
    for (const Case c : {Case{"kompakt.json", "Filen er for stor til at være en datafil fra Tivalo."},
                         Case{"mange.json",
                              "Filen har mere end 1000 gemte ting, og så mange har en datafil fra "
                              "Tivalo aldrig."}}) {
        SCOPED_TRACE(c.name);
        readAndWait(page, file(c.name));
        EXPECT_EQ(statusText(), c.shown);
        EXPECT_TRUE(statusIsError());
        EXPECT_EQ(storedTexts(), before);
    }
    EXPECT_FALSE(app::restartRequested());
}

TEST_F(DataPageTest, TheQuestionShowsTheSavedTextAsPlainTextAndNoKeepsEverything)
{
    app::dataStore().put("komma", Json(true));
    DataPage& page = makePage();
    const auto before = storedTexts();
    writeFile(file("a.json"), R"({"app":"Quillet","data":{"fs_komma":"false"},"saved":"<b>i går</b> & i dag"})");

    QString question;
    bool plain = false;
    answerBox("Nej", &question, &plain);
    readAndWait(page, file("a.json"));
    // No date: nothing of the text is shown.
    EXPECT_TRUE(question.endsWith("i filen. Fortsæt?")) << question.toStdString();
    EXPECT_TRUE(plain);
    EXPECT_EQ(storedTexts(), before);

    writeFile(file("b.json"), R"({"app":"Tivalo","data":{"fs_komma":"false"}})");
    answerBox("Nej", &question);
    readAndWait(page, file("b.json"));
    EXPECT_EQ(question.toStdString(),
              "Dine nuværende data (statistik, formelkort, eksamener, kredsløb og "
              "indstillinger) bliver erstattet af dem i filen. Fortsæt?");
    EXPECT_EQ(storedTexts(), before);
    EXPECT_EQ(quits_, 0);
}

// A file with nothing the program can use never replaces the student's data: refused before
// anything is asked, whatever it holds instead.
TEST_F(DataPageTest, AFileWithNothingTheProgramCanUseIsRefused)
{
    app::dataStore().put("komma", Json(false));
    app::dataStore().put("minform", Json::parse(R"(["ohm"])"));
    app::dataStore().put("telemetry_uid", Json("egen111111111111111111111"));
    DataPage& page = makePage();
    const std::string nothing = "Filen har ingen gemte ting, som programmet kan bruge, så dine data er ikke ændret.";
    const std::string noDataFile = "Det er ikke en datafil fra Tivalo.";
    struct Case {
        const char* what;
        std::string content;
        const std::string& shown;
    };
    const Case cases[] = {
        {"empty data", R"({"app":"Tivalo","data":{}})", nothing},
        {"numbers", R"({"app":"Tivalo","data":{"fs_komma":5,"fs_tekst":1.5,"fs_x":true}})", nothing},
        {"objects and lists",
         R"({"app":"Quillet","data":{"fs_minform":{"a":"b"},"fs_fc":["x"],"fs_y":null},"saved":"2026-03-05"})",
         nothing},
        {"keys without the prefix", R"({"app":"Tivalo","data":{"komma":"false","minform":"[]"}})", nothing},
        {"only this installation's own keys",
         R"({"app":"Tivalo","data":{"fs_telemetry":"true","fs_class_uid":"\"x\"","fs_telemetry_uid":"\"y\""}})",
         nothing},
        {"a byte-order mark and empty data",
         "\xEF\xBB\xBF"
         R"({"app":"Tivalo","data":{}})",
         nothing},
        {"data a list", R"({"app":"Tivalo","data":[1,2]})", noDataFile},
        {"data a text", R"({"app":"Tivalo","data":"x"})", noDataFile},
        {"data null", R"({"app":"Tivalo","data":null})", noDataFile},
        {"no data", R"({"app":"Tivalo","saved":"2026-03-05T14:07:09.000Z"})", noDataFile},
    };
    const auto before = storedTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("fil.json"), QByteArray::fromStdString(c.content));
        QString question;
        answerBox("Nej", &question);  // answers a question that must not come
        readAndWait(page, file("fil.json"));
        EXPECT_EQ(app::test::dropWaitingAnswers(), 1) << "asked: " << question.toStdString();
        EXPECT_EQ(statusText(), c.shown);
        EXPECT_TRUE(statusIsError());
        EXPECT_EQ(storedTexts(), before);
    }
    EXPECT_FALSE(app::restartRequested());
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(QDir(dir_.path()).entryList({"Tivalo data før hentning*"}).size(), 0);
}

// Circuits set aside are kept for the user with the data they belong to, never as something the
// program uses: a file of only those, whatever they hold, is refused in words before any question
// and changes nothing; what has a circuit's form is counted as set aside.
TEST_F(DataPageTest, AFileOfOnlyCircuitsSetAsideNeverReplacesTheData)
{
    putStudentsStore();
    DataPage& page = makePage();
    const auto students = storedTexts();
    const std::string nothing = "Filen har ingen gemte ting, som programmet kan bruge, så dine data er ikke ændret.";
    const auto onlySetAside = [](int count) {
        return "Filen har ingen gemte ting, som programmet kan bruge – kun " + std::to_string(count) +
               " kredsløb, der er lagt til side – så dine data er ikke ændret.";
    };
    std::string readable;  // a circuit the program reads, kept under a set-aside key
    app::jsonEscape(readable, fl::circuitToJson(fl::newCircuit()).dump(0));
    ASSERT_TRUE(fl::circuitJsonFits(fl::circuitToJson(fl::newCircuit())));
    struct Case {
        const char* what;
        std::string data;  // the members of "data"
        std::string shown;
    };
    const Case cases[] = {
        {"the number 1", R"("fs_kreds_ulaest_zz":"1")", nothing},
        {"null, a truth, a text, a list, an empty object",
         R"("fs_kreds_ulaest":"null","fs_kreds_ulaest-2":"true","fs_kreds_ac_ulaest":"\"kreds\"",)"
         R"("fs_kreds_ac_ulaest-2":"[{\"root\":{}}]","fs_kreds_ulaest-3":"{}")",
         nothing},
        {"no JSON", R"("fs_kreds_ulaest":"{\"root\":","fs_kreds_ac_ulaest":"")", nothing},
        {"a root that is no object", R"("fs_kreds_ulaest":"{\"root\":[]}")", nothing},
        {"a circuit's form the program cannot read", R"("fs_kreds_ulaest":"{\"root\":{\"k\":\"?\"}}")",
         onlySetAside(1)},
        {"a circuit the program reads, under both types' keys",
         R"("fs_kreds_ulaest-7":)" + readable + R"(,"fs_kreds_ac_ulaest_x":)" + readable, onlySetAside(2)},
        {"beside this installation's own keys",
         R"("fs_telemetry_uid":"\"fremmed0000000000000000000\"","fs_kreds_ulaest":)" + readable, onlySetAside(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("fil.json"), QByteArray::fromStdString(R"({"app":"Tivalo","data":{)" + c.data + "}}"));
        QString question;
        answerBox("Ja", &question, nullptr, "OK");  // answers a question that must not come
        readAndWait(page, file("fil.json"));
        EXPECT_EQ(app::test::dropWaitingAnswers(), 1) << "asked: " << question.toStdString();
        EXPECT_EQ(statusText(), c.shown);
        EXPECT_TRUE(statusIsError());
        EXPECT_EQ(storedTexts(), students);
    }
    EXPECT_FALSE(app::restartRequested());
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(QDir(dir_.path()).entryList({"Tivalo data før hentning*"}).size(), 0);
    ASSERT_TRUE(restartStore());
    EXPECT_EQ(storedTexts(), students);
}

// The question says what the file holds beside what it replaces; the data replaced is kept as a
// dated data file beside the store's, and an import of that file brings it back. A byte-order
// mark before the file is no hindrance.
TEST_F(DataPageTest, WhatAnImportReplacesIsKeptAndALaterImportBringsItBack)
{
    app::dataStore().put("komma", Json(false));
    app::dataStore().put("minform", Json::parse(R"(["ohm","XL"])"));
    app::dataStore().put("ordliste_q", Json("Spænding & <strøm>"));
    DataPage& page = makePage();
    const auto before = storedTexts();
    writeFile(file("ny.json"),
              "\xEF\xBB\xBF"
              R"({"app":"Tivalo","saved":"2026-03-05T14:07:09.000Z","data":{
                  "fs_komma":"true","fs_tema":"\"mørk\"","fs_n":5,"x":{}}})");

    QString question, details, done;
    std::size_t storedNow = 0;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_TRUE(box);
        storedNow = app::dataStore().keys().size();
        question = box->text();
        details = box->informativeText();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Ja") b->click();
        app::test::answerNextModal([&](QWidget* next) {
            auto* box = qobject_cast<QMessageBox*>(next);
            ASSERT_TRUE(box);
            done = box->text();
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->buttons().value(0)->click();
        });
    });
    readAndWait(page, file("ny.json"));
    EXPECT_EQ(question.toStdString(),
              "Dine nuværende data (statistik, formelkort, eksamener, kredsløb og "
              "indstillinger) bliver erstattet af dem i filen fra 5.3.2026. Fortsæt?");
    const QString folder = QDir::toNativeSeparators(dir_.path());
    // "tema" is no key of the program's: passed over with the number and the member without prefix.
    EXPECT_EQ(details.toStdString(),
              "<p>Filen har 1 gemt ting, som programmet kan bruge, og 3, som det springer over. Du har nu " +
                  std::to_string(storedNow) + " gemte ting. De gemmes først i en fil i mappen " +
                  app::htmlEscape(folder.toStdString()) + ", så du kan hente dem ind igen her.</p>");
    EXPECT_EQ(stored("komma").dump(0), "true");
    EXPECT_EQ(quits_, 1);

    const QStringList copies = QDir(dir_.path()).entryList({"Tivalo data før hentning*.json"});
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QDir::toNativeSeparators(dir_.path() + "/" + copies[0]);
    EXPECT_EQ(done.toStdString(),
              "Dine data er hentet. Programmet starter forfra, så alt bliver vist.\n\nDine "
              "tidligere data er gemt i filen " +
                  copy.toStdString() + ", som kan hentes ind igen her.");

    // The restart; then the copy is imported as any data file is.
    ASSERT_TRUE(restartStore());
    answerBox("Ja", &question, nullptr, "OK");
    readAndWait(page, copy);
    EXPECT_TRUE(question.startsWith("Dine nuværende data")) << question.toStdString();
    EXPECT_EQ(storedTexts(), before);
    EXPECT_EQ(quits_, 2);
    EXPECT_EQ(QDir(dir_.path()).entryList({"Tivalo data før hentning*.json"}).size(), 2);
}

TEST_F(DataPageTest, AFileThatCannotBeWrittenIsNeverReportedAsSaved)
{
    DataPage& page = makePage();
    page.writeDataFile(file("ingen/mappe/her/data.json"));
    EXPECT_EQ(statusText(), "Filen kunne ikke gemmes.");
    EXPECT_TRUE(statusIsError());

    const QString disk = tinyDisk();
    if (disk.isEmpty()) GTEST_SKIP() << "no tmpfs to fill on this system";
    app::dataStore().put("stor", Json(std::string(64 * 1024, 'x')));
    page.writeDataFile(disk + "/data.json");
    EXPECT_EQ(statusText(), "Filen kunne ikke gemmes.");
    EXPECT_FALSE(QFile::exists(disk + "/data.json"));
}

TEST_F(DataPageTest, AnImportThatCannotBeSavedChangesNothing)
{
    const QString disk = tinyDisk();
    if (disk.isEmpty()) GTEST_SKIP() << "no tmpfs to fill on this system";
    app::dataStore().setPath((disk + "/data.json").toStdString());
    app::dataStore().put("komma", Json(true));
    app::dataStore().flush();
    const auto before = storedTexts();
    DataPage& page = makePage();
    Json big = Json::object();
    big["app"] = "Tivalo";
    big["data"]["fs_inst_ip"] = Json(std::string(64 * 1024, 'y')).dump(0);
    writeFile(file("stor.json"), QByteArray::fromStdString(big.dump(0)));

    answerBox("Ja");
    readAndWait(page, file("stor.json"));
    EXPECT_TRUE(statusIsError());
    EXPECT_EQ(statusText(),
              "Dataene kunne ikke gemmes på denne computer, så intet er ændret. Tjek, at der er plads på disken.");
    EXPECT_EQ(storedTexts(), before);
    EXPECT_FALSE(app::restartRequested());
    EXPECT_EQ(quits_, 0);
    app::DataStore reread;
    reread.setPath((disk + "/data.json").toStdString());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.get("komma").dump(0), "true");
    app::dataStore().setPath(dataPath());
}

TEST_F(DataPageTest, ThePathInTheSuccessTextIsEscaped)
{
    DataPage& page = makePage();
    QDir().mkpath(file("a<b&c"));
    page.writeDataFile(file("a<b&c/d.json"));
    EXPECT_NE(statusText().find("a&lt;b&amp;c/d.json</b>"), std::string::npos) << statusText();
    EXPECT_TRUE(QFile::exists(file("a<b&c/d.json")));
}

TEST_F(DataPageTest, SummaryCountsWhatIsStored)
{
    const auto countOf = [this](const char* label) {
        const QRegularExpression re(
            QStringLiteral("<span>%1</span>.*?class=\"val[^\"]*\">([^<]*)<").arg(QRegularExpression::escape(label)));
        const QString html = QString::fromStdString(app::test::named<app::SheetView>(*page_, "summary")->html());
        return html.contains(re) ? re.match(html).captured(1).trimmed() : QStringLiteral("(none)");
    };
    app::dataStore().put("komma", Json(true));
    app::dataStore().put("tema", Json("lys"));
    makePage();
    EXPECT_EQ(countOf("Eksamener"), "0");
    EXPECT_EQ(countOf("Formelkort øvet"), "0");
    EXPECT_EQ(countOf("Formelkort lært (kasse 3+)"), "0");
    const QString stored = QString::number(app::dataStore().keys().size());
    EXPECT_EQ(countOf("Gemte ting i alt"), stored);

    {
        fl::PracticeStats& stats = fl::practiceStats();
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        stats.byCategory["el"].total += 5;
        stats.byCategory["ma"].total += 2;
    }
    const int answered = countOf("Opgaver besvaret").toInt();
    page_->onShown();
    EXPECT_EQ(countOf("Opgaver besvaret").toInt(), answered + 7);
}

// A data file may hold any stored setting outside what the settings offer (out of range, not
// finite, of another kind): the start after its import takes the default for each; each round
// sets every setting at once.
TEST_F(DataPageTest, SettingsAnImportBringsOutsideWhatIsOfferedStartAsTheDefaults)
{
    for (const std::map<std::string, std::string>& entries : app::test::roundsNotOffered()) {
        std::string text = R"({"app":"Tivalo","saved":"2026-02-01T09:00:00.000Z","data":{"fs_usage_starts":"3")";
        for (const auto& [key, value] : entries) {
            text += ",\"fs_" + key + "\":";
            app::jsonEscape(text, value);
        }
        text += "}}";
        SCOPED_TRACE(text);
        writeFile(file("indstillinger.json"), QByteArray::fromStdString(text));
        DataPage& page = makePage();
        answerBox("Ja", nullptr, nullptr, "OK");
        readAndWait(page, file("indstillinger.json"));
        ASSERT_TRUE(app::restartRequested()) << statusText();

        // The next start reads the file the import wrote.
        ASSERT_TRUE(restartStore());
        app::test::leaveTheDefaults();
        EXPECT_EQ(app::applyStoredSettings(), app::ThemeMode::automatic);
        app::test::expectTheDefaults();
    }
}

// After an import this run still holds the statistics, the flash cards and the circuit of
// before. Until the restart nothing the user still does writes them back over what the import
// brought, in memory or in the file.
TEST_F(DataPageTest, NothingThisRunHoldsWritesItselfOverAnImport)
{
    fl::recordAnswer("ohm", "ohm:U", true);
    fl::CardRound round;
    fl::buildCardRound(round, "Matematik", true);
    ASSERT_GE(round.cards.size(), 2u);
    fl::gradeCard(round, 2);
    writeFile(file("import.json"), R"({"app":"Tivalo","saved":"2026-02-01T09:00:00.000Z","data":{
        "fs_ov_stats":"{\"t\":{\"el\":{\"r\":4,\"n\":9,\"last\":1}},\"f\":{},\"d\":{}}",
        "fs_fc":"{\"kort\":{\"b\":3,\"n\":5,\"ok\":4,\"due\":0}}",
        "fs_komma":"false"}})");
    DataPage& page = makePage();
    answerBox("Ja", nullptr, nullptr, "OK");
    readAndWait(page, file("import.json"));
    ASSERT_EQ(quits_, 1);
    const std::map<std::string, std::string> imported = storedTexts();
    ASSERT_EQ(imported.at("ov_stats"), R"({"d":{},"f":{},"t":{"el":{"last":1,"n":9,"r":4}}})");
    const auto fileText = [this] {
        QFile f(QString::fromStdString(dataPath()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray onDisk = fileText();

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"an answer", [] { fl::recordAnswer("ohm", "ohm:U", false); }},
        {"a flash card", [&round] { fl::gradeCard(round, 0); }},
        {"the statistics reset", [] { fl::resetPracticeStats(); }},
        {"the circuit saved", [] { fl::saveCurrentCircuit(); }},
        {"a setting", [] { app::writeSetting(app::SettingId::decimalComma, Json(true)); }},
        {"an entry removed", [] { app::dataStore().remove("fc"); }},
        {"a change in a batch",
         [] {
             app::StoreBatch batch;
             app::dataStore().update("ov_stats", [](const Json&) { return Json::object(); });
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(storedTexts(), imported);
        EXPECT_TRUE(app::dataStore().flush());
        EXPECT_EQ(fileText(), onDisk);
    }

    // The restart reads what the import brought, and takes changes again.
    ASSERT_TRUE(restartStore());
    EXPECT_EQ(storedTexts(), imported);
    app::writeSetting(app::SettingId::decimalComma, Json(true));
    EXPECT_EQ(stored("komma").dump(0), "true");
}

TEST_F(DataPageTest, TheConsentBoxShowsAndStoresTheChoice)
{
    QCheckBox* box = named<QCheckBox>(makePage(), "telemetryBox");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(stored("telemetry").isBool()) << "building the page writes nothing";
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(stored("telemetry").dump(0), "true");
    page_.reset();
    box = named<QCheckBox>(makePage(), "telemetryBox");
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(stored("telemetry").dump(0), "false");
}

// Files a foreign program or a hand edit makes, each through the page's own read, question and
// import, then what a restart does (the store read from the file): a file with nothing the
// program reads and can read is refused before any question and the student's entries are all
// there; otherwise the question's count is what is kept, exactly, and the dated copy holds the
// student's entries whole.
TEST_F(DataPageTest, AnImportKeepsExactlyWhatItCountsAndNothingTheProgramCannotRead)
{
    putStudentsStore();
    DataPage& page = makePage();
    const auto students = storedTexts();
    ASSERT_GE(students.size(), 12u);
    const std::string nothing = "Filen har ingen gemte ting, som programmet kan bruge, så dine data er ikke ændret.";
    struct Case {
        const char* what;
        std::string content;
        std::map<std::string, std::string> kept;  // empty: refused before any question
        std::size_t passedOver;
        std::size_t setAside = 0;  // of kept: circuits set aside, counted apart
    };
    const std::string shaped = R"({\"root\":{\"ch\":[],\"k\":\"Q\"},\"src\":{}})";
    const Case cases[] = {
        {"a key the program does not know", R"({"app":"Tivalo","data":{"fs_zzz_unknown":"\"x\""}})", {}, 0},
        {"usable entries and circuits set aside, one of no circuit's form",
         R"({"app":"Tivalo","data":{"fs_komma":"true","fs_kreds_ulaest":")" + shaped + R"(","fs_kreds_ac_ulaest-2":")" +
             shaped + R"(","fs_kreds_ulaest_zz":"1"}})",
         {{"komma", "true"},
          {"kreds_ulaest", R"({"root":{"ch":[],"k":"Q"},"src":{}})"},
          {"kreds_ac_ulaest-2", R"({"root":{"ch":[],"k":"Q"},"src":{}})"}},
         1,
         2},
        {"values that are no JSON",
         R"({"app":"Tivalo","data":{"fs_marker":"not json at all","fs_ov_stats":"{broken","fs_usage_starts":"NaN"}})",
         {},
         0},
        {"values the readers do not take",
         R"({"app":"Tivalo","data":{"fs_fc":"[1]","fs_exam_hist":"{}","fs_komma":"\"ja\"","fs_rund":"\"x9\"",)"
         R"("fs_kreds":"{}","fs_kreds_saved":"[]","fs_usage_starts":"\"5\"","fs_tekst":"\"1.3\"","fs_ov_cat":"7"}})",
         {},
         0},
        {"data named twice, the last empty",
         R"({"app":"Tivalo","data":{"fs_komma":"true","fs_minform":"[\"ohm\"]"},"version":1,"data":{}})",
         {},
         0},
        {"half of it usable",
         R"({"app":"Tivalo","saved":"2026-03-05T14:07:09.000Z","data":{"fs_komma":"true","fs_zzz":"\"x\"",)"
         R"("fs_ov_stats":"{broken","fs_minform":"[\"ohm\"]","fs_kreds":"{\"a\":1}","fs_tekst":"1.15"}})",
         {{"komma", "true"}, {"minform", R"(["ohm"])"}, {"tekst", "1.15"}},
         3},
        {"data named twice, both full",
         R"({"app":"Tivalo","data":{"fs_komma":"true"},"data":{"fs_rund":"\"p5\"","fs_theme":"\"light\""}})",
         {{"rund", "\"p5\""}, {"theme", "\"light\""}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& copy : QDir(dir_.path()).entryList({"Tivalo data før hentning*"}))
            QFile::remove(dir_.path() + "/" + copy);
        writeFile(file("fil.json"), QByteArray::fromStdString(c.content));
        const int quitsBefore = quits_;
        QString details;
        app::test::answerNextModal([&details](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_TRUE(box);
            details = box->informativeText();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Ja") b->click();
            answerBox("OK");
        });
        readAndWait(page, file("fil.json"));
        const QStringList copies = QDir(dir_.path()).entryList({"Tivalo data før hentning*.json"});
        if (c.kept.empty()) {
            EXPECT_EQ(app::test::dropWaitingAnswers(), 1) << "asked: " << details.toStdString();
            EXPECT_EQ(statusText(), nothing);
            EXPECT_EQ(quits_, quitsBefore);
            EXPECT_TRUE(copies.isEmpty());
        } else {
            std::string counts =
                "<p>Filen har " + countedEntries(c.kept.size() - c.setAside) + ", som programmet kan bruge";
            if (c.setAside > 0)
                counts += std::string(c.passedOver > 0 ? ", " : ", og ") + std::to_string(c.setAside) +
                          " kredsløb, der er lagt til side";
            if (c.passedOver > 0) counts += ", og " + std::to_string(c.passedOver) + ", som det springer over";
            EXPECT_EQ(details.toStdString().rfind(counts + ". Du har nu ", 0), 0u) << details.toStdString();
            EXPECT_EQ(quits_, quitsBefore + 1);
            EXPECT_TRUE(app::restartRequested());
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(entriesOfFile(dir_.path() + "/" + copies[0]), students);
        }

        // The restart reads the file.
        ASSERT_TRUE(restartStore());
        EXPECT_EQ(storedTexts(), c.kept.empty() ? students : c.kept);

        // The student's store again for the next file.
        for (const std::string& key : app::dataStore().keys()) app::dataStore().remove(key);
        for (const auto& [key, text] : students) app::dataStore().put(key, Json::parse(text));
    }
}

// The question names the day the file was saved only when its "saved" is a date of the calendar
// (alone or before the time): any other text from the file is left out, whatever its size or
// its characters, and the box keeps the height of a question.
TEST_F(DataPageTest, TheQuestionNamesTheDayTheFileWasSavedOnlyWhenItIsADate)
{
    app::dataStore().put("komma", Json(true));
    DataPage& page = makePage();
    const auto before = storedTexts();
    struct Case {
        const char* what;
        std::string saved;
        const char* day;  // "" for none
    };
    const Case cases[] = {
        {"the time the program writes", "2026-03-05T14:07:09.000Z", "5.3.2026"},
        {"a date alone", "2025-12-31", "31.12.2025"},
        {"a leap day", "2024-02-29T00:00:00Z", "29.2.2024"},
        {"a day the month does not have", "2026-02-29T10:00:00.000Z", ""},
        {"a month there is not", "2026-13-01T10:00:00.000Z", ""},
        {"220 kB of text", std::string(220 * 1024, 'x'), ""},
        {"a date before 220 kB of time", "2026-03-05T" + std::string(220 * 1024, '9'), "5.3.2026"},
        {"a right-to-left override before the date", "\u202E2026-03-05T14:07:09.000Z", ""},
        {"a right-to-left override after the date", "2026-03-05\u202E", ""},
        {"markup", "<b>i går</b> & i dag", ""},
        {"a date written as people do", "5.3.2026", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = R"({"app":"Tivalo","data":{"fs_komma":"false"},"saved":)";
        app::jsonEscape(text, c.saved);
        writeFile(file("fil.json"), QByteArray::fromStdString(text + "}"));
        QString question;
        int height = 0;
        app::test::answerNextModal([&question, &height](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_TRUE(box);
            question = box->text();
            height = box->height();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Nej") b->click();
        });
        readAndWait(page, file("fil.json"));
        EXPECT_EQ(question.toStdString(),
                  std::string("Dine nuværende data (statistik, formelkort, eksamener, kredsløb og indstillinger) "
                              "bliver erstattet af dem i filen") +
                      (*c.day ? std::string(" fra ") + c.day : std::string()) + ". Fortsæt?");
        EXPECT_LT(height, 600);
        EXPECT_EQ(storedTexts(), before);
    }
}

// Why an import was not saved, named for the user: a full disk, or a data folder that cannot be
// written and why.
TEST_F(DataPageTest, AnImportNotSavedSaysWhy)
{
    const std::string folder = "/home/ida/Tivalo Varev";
    const std::string cannotWrite =
        "Dataene kunne ikke gemmes, fordi der ikke kan skrives i datamappen " + folder + " (";
    struct Case {
        int error;
        std::string shown;
    };
    const Case cases[] = {
        {EACCES, cannotWrite + "du har ikke lov til at skrive i den), så intet er ændret."},
        {EPERM, cannotWrite + "du har ikke lov til at skrive i den), så intet er ændret."},
        {EROFS, cannotWrite + "drevet er skrivebeskyttet), så intet er ændret."},
        {EIO, cannotWrite + "fejlkode 5), så intet er ændret."},
        {ENOSPC, "Dataene kunne ikke gemmes på denne computer, så intet er ændret. Tjek, at der er plads på disken."},
        {EDQUOT, "Dataene kunne ikke gemmes på denne computer, så intet er ændret. Tjek, at der er plads på disken."},
        {0, "Dataene kunne ikke gemmes på denne computer, så intet er ændret."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(app::importNotSavedText(c.error, QString::fromStdString(folder)).toStdString(), c.shown);
    }
}

// A data folder that cannot be written (a file system mounted read-only, which binds root too):
// the import's refusal says so, and nothing changes.
TEST_F(DataPageTest, AnImportIntoAReadOnlyDataFolderSaysTheFolderCannotBeWritten)
{
    const QString disk = tinyDisk();
    if (disk.isEmpty()) GTEST_SKIP() << "no tmpfs to mount on this system";
    app::dataStore().setPath((disk + "/data.json").toStdString());
    app::dataStore().put("komma", Json(true));
    ASSERT_TRUE(app::dataStore().flush());
    ASSERT_EQ(mount(nullptr, disk.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    const auto before = storedTexts();
    DataPage& page = makePage();
    writeFile(file("ny.json"), R"({"app":"Tivalo","data":{"fs_komma":"false"}})");

    answerBox("Ja");
    readAndWait(page, file("ny.json"));
    EXPECT_TRUE(statusIsError());
    EXPECT_EQ(statusText(), "Dataene kunne ikke gemmes, fordi der ikke kan skrives i datamappen " +
                                QDir::toNativeSeparators(disk).toStdString() +
                                " (drevet er skrivebeskyttet), så intet er ændret.");
    EXPECT_EQ(storedTexts(), before);
    EXPECT_FALSE(app::restartRequested());
    EXPECT_EQ(quits_, 0);
    app::dataStore().setPath(dataPath());
}

// What the program writes as a student uses it, an import keeps: every page visited, each of its
// choices changed, each field typed in and its main button pressed, every entry in the store is
// one the program reads and can read.
TEST_F(DataPageTest, EveryEntryThePagesWriteIsOneAnImportKeeps)
{
    app::MainWindow& window = *window_;
    window.resize(1200, 900);
    for (const auto& route : app::pageFactories()) {
        SCOPED_TRACE(route.first);
        window.navigate(app::toQ(route.first));
        app::test::settle();
        app::Page* page = app::test::shownPage(window);
        ASSERT_TRUE(page);
        for (QComboBox* box : page->findChildren<QComboBox*>())
            if (box->isVisibleTo(page) && box->count() > 1)
                box->setCurrentIndex((box->currentIndex() + 1) % box->count());
        for (QLineEdit* edit : page->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(page) && !edit->isReadOnly()) type(edit, "12");
        for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("primaryButton")))
            if (button->isVisibleTo(page) && button->isEnabled()) {
                // A dialog it opens is closed again: no file is chosen, nothing is sent.
                app::test::answerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
                QTest::mouseClick(button, Qt::LeftButton);
                app::test::settle();
                app::test::dropWaitingAnswers();
            }
    }
    fl::savePracticeStats();
    fl::saveCardSchedule();
    fl::saveCurrentCircuit();

    Json document;
    ASSERT_TRUE(app::DataStore::readImportDocument(app::dataStore().toText(), document));
    std::set<std::string> seen;
    for (const auto& [key, text] : document.get("data").members()) {
        seen.insert(key.substr(3));
        EXPECT_TRUE(app::readableEntry(app::programStoreKeys(), key, text.text)) << key << ": " << text.text;
    }
    for (const char* key : {"last", "recent", "usage", "ov_stats", "fc", "kreds"})
        EXPECT_EQ(seen.count(key), 1u) << key;
}

// Every key the program's parts keep in the store is one an import keeps: listed here from what
// each part says it stores, as an independent count.
TEST_F(DataPageTest, EveryKeyThePartsStoreIsListed)
{
    std::vector<std::string> keys = {
        // the window, the settings and the start
        "win_geom", "navOpen", "last", "recent", "usage", "locked_feature", "locked_page", "notice_seen", "ordliste_q",
        "insttest_tab", "komma", "rund", "trinvis", "tekst", "theme", "finder_path", "udregnere_path", "usage_starts",
        "welcome_seen", "pdf_folder",
        // circuits
        "kreds", "kreds_ac", "kreds_saved", "kreds_ulaest", "kreds_ulaest-2", "kreds_ac_ulaest-3",
        // practice
        "ov_stats", "exam_hist", "fc", "ov_cat", "ov_lyd", "ov_right", "ov_total", "tx_tpl", "ex_cat", "ex_n", "ex_t",
        "fc_opt", "ws_opt", "student_name", "class_uid", "class_tasks", "tasks_updated", "tasks_seen", "task_answers",
        "class_stats",
        // calculators
        "komp_net", "kabel_sys", "kabel_mat", "kabel_dU", "motor_ph", "motor_start", "tf_conn", "farve", "ikmin_char",
        "acdemo", "energi", "enh_cat", "enh_u",
        // guide pages and the school link
        "inst_tab", "inst_ip", "ordliste_sec", "minform", "minform_opt", "telemetry", "class_stats_last",
        "telemetry_uid", "telemetry_last", "school_profile"};
    for (const char* id : {"U_N", "f", "P_2", "I_N", "cosphi", "eta", "nr", "p", "k_st"})
        keys.push_back(std::string("motor_") + id);
    for (const char* id : {"U_P", "I_P", "N_P", "n", "S", "NV", "U_S", "I_S", "N_S", "R_B"})
        keys.push_back(std::string("trafo_") + id);
    for (const char* prefix : {"sf1", "sf3", "ikmax", "ikmin_stik", "ikmin_grp"})
        for (const char* choice : {"_mat", "_q"}) keys.push_back(std::string(prefix) + choice);
    for (const char* prefix : {"sf1", "sf3", "ikmax"}) keys.push_back(std::string(prefix) + "_type");
    for (const fl::ToolField& field : fl::acFields) keys.push_back("ac_" + field.id);
    for (const std::string& key : keys) EXPECT_NE(app::findStoreKey(app::programStoreKeys(), key), nullptr) << key;

    // Each key is listed once, or alike: a value one reader of it takes, every reader takes.
    const Json probes[] = {Json(), Json(true), Json(1.5), Json("x"), Json::parse("[]"), Json::object()};
    std::map<std::string, std::string> takes;
    for (const app::StoreKey& key : app::programStoreKeys()) {
        std::string pattern;
        for (const Json& probe : probes) pattern += key.reads(probe) ? '1' : '0';
        EXPECT_EQ(takes.emplace(key.name, pattern).first->second, pattern) << key.name;
    }
}

}  // namespace
