/*
 * Holds the steps of a synchronisation run: getting the teacher's settings, sending class
 * statistics, keeping the task list and sending telemetry. The steps share no objects; what one
 * run leaves for the next lies in the data store, as stamps, ids, counts and the last school
 * profile. obtainTeacherSettings comes first, since its reply and the stamp in its settings are
 * what fetchTeacherTasks works on. Texts and lists from the server are cut to fixed limits before
 * they are stored. Counts and the crash file are given up only once a post has succeeded.
 */
#include "school/sync_run.h"

#include "circuit/model/circuit_json.h"
#include "core/crash.h"
#include "core/json.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "school/api_client.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <sys/random.h>

namespace app {

const char* const kClassStatsKey = "class_stats";
const char* const kClassUidKey = "class_uid";
const char* const kTasksUpdatedKey = "tasks_updated";
const char* const kClassTasksKey = "class_tasks";
const char* const kTasksSeenKey = "tasks_seen";
const char* const kUsageKey = "usage";

namespace {

const char* const kClassStatsLastKey = "class_stats_last";
const char* const kTelemetryUidKey = "telemetry_uid";
const char* const kTelemetryLastKey = "telemetry_last";
const char* const kSchoolProfileKey = "school_profile";
// The teacher's switches and tasks and this installation's ids are its own: an import keeps them.
const ReadStoreKeys syncRunKeys([] {
    return StoreKeys{ownStoreKey(kClassStatsKey, readsBool),
                     ownStoreKey(kClassUidKey, readsText),
                     {kClassStatsLastKey, readsNumber},
                     ownStoreKey(kTasksUpdatedKey, readsNumber),
                     ownStoreKey(kClassTasksKey, readsObject),
                     {kTasksSeenKey, readsObject},
                     ownStoreKey(kTelemetryUidKey, readsText),
                     {kTelemetryLastKey, readsNumber},
                     {kUsageKey, readsObject},
                     ownStoreKey(kSchoolProfileKey, readsObject)};
});

const double kReportInterval = 72000;  // 20 hours

// A task stamp, or 0 (none) when it is missing or not finite: a stamp read as infinity would be
// stored as null and never match, so every run would store and announce the tasks again.
double taskStamp(const Json& updated)
{
    const double stamp = updated.numberOr(0);
    return std::isfinite(stamp) ? stamp : 0;
}

double storedNumber(const std::string& key)
{
    // A missing stamp reads as 0, which lies so far back that a first report is due at once.
    return dataStore().get(key).numberOr(0);
}

std::string memberText(const Json& object, const char* key)
{
    const Json& v = object.get(key);
    return v.isString() ? v.str() : std::string();
}

// The longest start of text of at most limit bytes that ends between two UTF-8 characters.
std::string utf8Prefix(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    // text[end] is the first byte left out. While it is a continuation byte (10xxxxxx), a cut
    // there would split a character, so the cut moves back. "aæ" is the bytes 61 C3 A6: with limit
    // 2 the cut moves from A6 to C3 and leaves "a".
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

const char* const kMessageKeyHead = "class:";

// 64-bit FNV-1a of text, as 16 hexadecimal digits: short enough for a seen key, and two messages
// a teacher sends never meet on one.
std::string shortDigest(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit backwards, so a small hash keeps its leading zeros and the length
    // is always 16.
    for (int i = 15; i >= 0; --i, hash >>= 4) out[std::size_t(i)] = digits[hash & 15];
    return out;
}

SchoolProfile profileFrom(const Json& json)
{
    SchoolProfile profile;
    if (!json.isObject()) return profile;
    profile.name = utf8Prefix(memberText(json, "name"), kMaxTaskTitleBytes);
    const Json& locked = json.get("locked");
    // Only accepted ids count towards the limit. An id that is too long is dropped, not cut,
    // because a shortened id would name another feature or none.
    for (const Json& id : locked.items) {
        if (profile.lockedPages.size() == kMaxLockedFeatures) break;
        if (id.isString() && !id.str().empty() && id.str().size() <= kMaxFeatureIdBytes)
            profile.lockedPages.push_back(id.str());
    }
    return profile;
}

Json profileJson(const SchoolProfile& profile)
{
    Json out = Json::object();
    out["name"] = profile.name;
    Json locked = Json::parse("[]");
    for (const auto& id : profile.lockedPages) locked.arr().push_back(id);
    out["locked"] = locked;
    return out;
}

// The stored id under key, made and stored first when there is none.
std::string ensureId(const std::string& key)
{
    std::string id;
    // The check and the making happen inside one update, so the id returned is the one that was
    // stored. A value that is empty or not text counts as none.
    dataStore().update(key, [&id](const Json& v) {
        id = v.isString() && !v.str().empty() ? v.str() : randomHexId();
        return Json(id);
    });
    return id;
}

bool readWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Takes the sent counts off "usage" and "usage_starts", keeping what was counted meanwhile.
void subtractSentUsage(const Json& sentPages, double sentStarts)
{
    dataStore().update(kUsageKey, [&sentPages](const Json& now) {
        Json left = Json::object();
        if (now.isObject())
            for (const auto& [page, count] : now.members()) {
                // Works on the counts as they are now, not as they were when the report was built:
                // 5 sent and 7 counted by now leaves 2. A page with nothing left is dropped from
                // the object.
                const double rest = count.numberOr(0) - sentPages.get(page).numberOr(0);
                if (rest > 0) left[page] = rest;
            }
        return left;
    });
    dataStore().update(kStartCountKey, [sentStarts](const Json& now) {
        // Whole starts only, as in the report. The floor of 0 holds when the stored count has
        // become smaller than what was sent.
        return Json(std::max(0.0, std::trunc(now.numberOr(0)) - sentStarts));
    });
}

}  // namespace

std::string randomHexId()
{
    unsigned char bytes[12];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on from where it stopped.
    // The 12 bytes become 24 hexadecimal digits.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) throw std::runtime_error("no secure random source");
        got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += digits[b >> 4];
        id += digits[b & 15];
    }
    return id;
}

double nowSeconds()
{
    using namespace std::chrono;
    // Wall-clock time, because the stamps are stored and compared again after a restart.
    return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

SchoolProfile storedSchoolProfile()
{
    // Read through profileFrom, so the limits on name and ids hold for stored data as well as for
    // a reply.
    return profileFrom(dataStore().get(kSchoolProfileKey));
}

TeacherSettings teacherSettingsFrom(const std::string& tasksReply)
{
    TeacherSettings settings;
    Json reply;
    if (!Json::tryParse(tasksReply, reply) || !reply.isObject() || !reply.get("profile").isObject()) {
        // Without a profile nothing is known of the switch-offs: the stored ones stay.
        settings.reason = "Uventet svar fra serveren.";
    } else {
        settings.status = 1;
        settings.classStats = reply.get("class_stats").boolOr(false);
        settings.tasksUpdated = taskStamp(reply.get("updated"));
        const std::string message = memberText(reply, "message");
        settings.teacherMessage = utf8Prefix(message, kMaxTaskTextBytes);
        settings.teacherMessageId = utf8Prefix(memberText(reply, "message_id"), kMaxTaskTitleBytes);
        // The key is made from the whole message, not the cut one: without an id, two long
        // messages that differ only after the cut still get different keys. An empty message
        // leaves the key empty.
        if (!message.empty()) settings.teacherMessageKey = teacherMessageKey(settings.teacherMessageId, message);
        // Stored before the profile is read back below, so a good reply returns the new profile
        // and a bad one the profile from before.
        dataStore().put(kSchoolProfileKey, profileJson(profileFrom(reply.get("profile"))));
    }
    settings.schoolProfile = storedSchoolProfile();
    return settings;
}

TeacherSettings obtainTeacherSettings(ApiClient& client, std::string& tasksReply)
{
    std::string error;
    TeacherSettings settings;
    if (client.fetchTasks(tasksReply, error)) {
        settings = teacherSettingsFrom(tasksReply);
    } else {
        settings.reason = error;
        settings.schoolProfile = storedSchoolProfile();
    }
    // The caller is left with either an accepted reply or an empty text, also when the fetch
    // worked but the content was refused.
    if (settings.status == 0) tasksReply.clear();
    return settings;
}

std::string teacherMessageKey(const std::string& id, const std::string& wholeText)
{
    // Id "7" gives "class:7". Without an id the key is "class:#" and 16 digits, where # marks a
    // digest.
    return kMessageKeyHead + (id.empty() ? "#" + shortDigest(wholeText) : id);
}

bool sameNoticeKey(const std::string& kept, const std::string& key)
{
    if (kept == key) return true;
    // A kept key may carry the whole message after "class:". Digesting that part shows whether it
    // is the same message: "class:Hej" matches the key that teacherMessageKey makes from "Hej"
    // without an id.
    const std::string digestHead = std::string(kMessageKeyHead) + "#";
    return startsWith(key, digestHead) && startsWith(kept, kMessageKeyHead) &&
           teacherMessageKey("", kept.substr(std::strlen(kMessageKeyHead))) == key;
}

std::string currentNoticeKey(const std::string& kept)
{
    // Ids are cut to kMaxTaskTitleBytes before they become keys, so a longer remainder must be
    // message text and is replaced by its digest. Other keys come back unchanged.
    const std::size_t head = std::strlen(kMessageKeyHead);
    if (!startsWith(kept, kMessageKeyHead) || kept.size() <= head + kMaxTaskTitleBytes) return kept;
    return teacherMessageKey("", kept.substr(head));
}

void uploadClassStats(ApiClient& client, bool enabled, const std::string& statsJson)
{
    // Stored before the early return, so that switching off is recorded too.
    dataStore().put(kClassStatsKey, enabled);
    if (!enabled) return;
    const std::string uid = ensureId(kClassUidKey);
    const double now = nowSeconds();
    if (now - storedNumber(kClassStatsLastKey) < kReportInterval) return;
    Json stats;
    if (!Json::tryParse(statsJson, stats) || !stats.isObject()) return;
    const Json& topics = stats.get("topics");
    // With no topics nothing is sent and the stamp stays, so the next run tries again instead of
    // waiting out the interval.
    if (!topics.isObject() || topics.members().empty()) return;
    stats["uid"] = uid;
    stats["version"] = kAppVersion;
    client.setUid(uid);
    std::string error;
    // Stamped only after a successful post: a failed one is tried again on the next run.
    if (client.postClassStats(stats.dump(0), error)) dataStore().put(kClassStatsLastKey, now);
}

bool keptTaskList(const std::string& tasksReply, Json& kept)
{
    Json reply;
    if (!Json::tryParse(tasksReply, reply) || !reply.isObject() || !reply.get("tasks").isArray()) return false;
    // The text members a kept task may have, each with its limit in bytes. Apart from "circuit",
    // anything else in the reply is left out.
    const std::pair<const char*, std::size_t> texts[] = {{"id", kMaxTaskTitleBytes},
                                                         {"title", kMaxTaskTitleBytes},
                                                         {"text", kMaxTaskTextBytes},
                                                         {"due", 40},
                                                         {"mode", 40}};
    Json tasks = Json::parse("[]");
    // {"tasks":[…],"updated":…} around the tasks, with room for any number.
    std::size_t keptBytes = 64;
    for (const Json& task : reply.get("tasks").items) {
        if (tasks.arr().size() == kMaxTasks) break;
        Json one = Json::object();
        // A task that is not an object stays in the list as an empty one and uses up a place.
        if (task.isObject()) {
            for (const auto& [key, limit] : texts)
                if (task.get(key).isString()) one[key] = utf8Prefix(task.get(key).str(), limit);
            const Json& circuit = task.get("circuit");
            // A circuit that does not fit is left out, but its task is kept.
            if (circuit.isObject() && fl::circuitJsonFits(circuit)) one["circuit"] = circuit;
        }
        // The extra byte is the comma between tasks.
        keptBytes += one.dump(0).size() + 1;
        // Stops at the first task that would pass the limit, so what is kept is an unbroken start
        // of the teacher's list, even if a later task is small enough.
        if (keptBytes > kMaxKeptTaskListBytes) break;
        tasks.arr().push_back(std::move(one));
    }
    kept = Json::object();
    kept["tasks"] = std::move(tasks);
    // Kept only when it is a usable stamp, so the stored list never carries an infinite one.
    if (taskStamp(reply.get("updated")) != 0) kept["updated"] = reply.get("updated");
    return true;
}

std::vector<std::string> fetchTeacherTasks(const std::string& tasksReply, double stamp)
{
    if (stamp <= 0) return {};
    // An unchanged stamp is enough only while the list itself is still there; if the list is gone,
    // it is stored again.
    if (storedNumber(kTasksUpdatedKey) == stamp && dataStore().get(kClassTasksKey).isObject()) return {};
    Json reply;
    if (!keptTaskList(tasksReply, reply)) return {};
    Json seen = dataStore().get(kTasksSeenKey);
    if (!seen.isObject()) seen = Json::object();
    std::vector<std::string> titles;
    for (const Json& task : reply["tasks"].arr()) {
        const std::string id = task.isObject() ? memberText(task, "id") : std::string();
        // A task without an id cannot be looked up among the seen ones, so it is stored but not
        // announced.
        if (id.empty() || seen.has(id)) continue;
        titles.push_back(memberText(task, "title"));
    }
    // The list goes in before its stamp. If the run ends between the two, the old stamp makes the
    // next run store the list again.
    dataStore().put(kClassTasksKey, reply);
    dataStore().put(kTasksUpdatedKey, stamp);
    return titles;
}

void sendTelemetry(ApiClient& client, const std::string& dataFolder)
{
    const std::string crashPath = dataFolder + "/crash.txt";
    if (!readSettingOn(SettingId::telemetry)) {
        // With telemetry off the crash text is deleted, so it is not sent if the setting is turned
        // on later.
        std::remove(crashPath.c_str());
        return;
    }
    // Made only after the setting was checked, so no id arises while telemetry is off. It is kept
    // under another key than the class id.
    const std::string uid = ensureId(kTelemetryUidKey);
    Json pages = dataStore().get(kUsageKey);
    if (!pages.isObject()) pages = Json::object();
    const double starts = std::trunc(storedNumber(kStartCountKey));
    const double now = nowSeconds();
    std::string error;
    if ((!pages.members().empty() || starts >= 1) && now - storedNumber(kTelemetryLastKey) > kReportInterval) {
        // Stamped before the post, unlike the class statistics: a failed report waits for the next
        // interval. Its counts are not lost, since they are subtracted only on success.
        dataStore().put(kTelemetryLastKey, now);
        Json report = Json::object();
        report["kind"] = "usage";
        report["uid"] = uid;
        report["version"] = kAppVersion;
        report["pages"] = pages;
        report["starts"] = starts;
        if (client.postTelemetry(report.dump(0), error)) subtractSentUsage(pages, starts);
    }
    std::string crash;
    // A crash report does not wait for the interval. The file stays until a post succeeds, so each
    // run tries again.
    if (readWholeFile(crashPath, crash)) {
        Json report = Json::object();
        report["kind"] = "crash";
        report["uid"] = uid;
        report["version"] = kAppVersion;
        report["text"] = crash;
        if (client.postTelemetry(report.dump(0), error)) std::remove(crashPath.c_str());
    }
}

}  // namespace app
