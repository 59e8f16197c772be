/*
 * Carries one exchange with the school's server from a background run to the window. startSyncRun
 * queues syncRunBody, which collects what the calls return in a SyncResult and posts a copy to the
 * thread of the host's widget. There applySyncResult puts the profile into effect first and then
 * words the result: one summary after a manual run, separate keyed notices after an automatic one.
 * Texts from the server are escaped here, as the notices are rich text.
 */
#include "school/sync_thread.h"

#include "core/background_work.h"
#include "core/config.h"
#include "core/crash.h"
#include "core/strings.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "formulas/lookups.h"
#include "practice/engine/class_stats.h"
#include "school/api_client.h"
#include "school/school_profile.h"
#include "school/sync_run.h"
#include "school/sync_host.h"

#include <QMetaObject>
#include <QWidget>

#include <charconv>

namespace app {

namespace {

// The titles escaped and joined by " · ", as many as fit in what a task text may hold (the first
// always); " · …" stands for the rest.
std::string joinedTitles(const std::vector<std::string>& titles)
{
    const std::string separator = " · ";
    std::string out;
    // Counts the titles before escaping, so the returned markup may be longer than the limit. "Ohm
    // & <watt>" and "Serie" count 12 + 4 + 5 = 21 bytes, the separator being 4 because its dot
    // takes two.
    std::size_t bytes = 0;
    for (const auto& t : titles) {
        bytes += (out.empty() ? 0 : separator.size()) + t.size();
        // Tested before the title is appended, so a title is either whole or left out; an empty
        // out lets the first one through at whatever length.
        if (!out.empty() && bytes > kMaxTaskTextBytes) return out + separator + "…";
        out += (out.empty() ? "" : separator) + htmlEscape(t);
    }
    return out;
}

std::string versionNotice(const SyncResult& r)
{
    std::string text = "<b>Ny version " + htmlEscape(r.version) + " af Tivalo findes.</b> Du har " + kAppVersion + ".";
    if (isDownloadAddress(r.downloadUrl))
        return text + " <a href=\"" + htmlAttrEscape(r.downloadUrl) + "\">Hent den her</a>.";
    return text + " Kontakt sælgeren for at få den.";
}

std::string manualSummary(const SyncResult& r, SyncHost& window, const std::set<std::string>& before)
{
    // A build without a school server (or with an address it cannot read) has nothing the
    // student's internet could mend.
    if (r.status == 0 && isAddressError(r.reason))
        return "<b>Kunne ikke hente lærerens indstillinger.</b> Programmet kender ingen skoleserver at hente dem fra.";
    // Status 0 also covers a server that answered with an error: a 503 ends here, with the code
    // named in the reason.
    if (r.status == 0)
        return "<b>Kunne ikke hente lærerens indstillinger.</b> Tjek internettet, og prøv igen. " +
               htmlEscape(r.reason);
    std::string text = toStd(window.describeTeacherChanges(before));
    if (!r.newTaskTitles.empty() && fl::isPageOpen("opgaver"))
        text += std::string(r.newTaskTitles.size() == 1 ? "Ny opgave: " : "Nye opgaver: ") +
                joinedTitles(r.newTaskTitles) + " – <a href=\"go:opgaver\">Åbn</a>. ";
    if (!r.teacherMessage.empty()) text += "<b>Besked fra din lærer:</b> " + htmlEscape(r.teacherMessage);
    return text;
}

void showAutomaticNotices(const SyncResult& r, SyncHost& window)
{
    if (!r.teacherMessage.empty())
        window.showNotice(toQ("<b>Besked fra din lærer:</b> " + htmlEscape(r.teacherMessage)),
                          toQ(r.teacherMessageKey));
    if (!r.newTaskTitles.empty() && fl::isPageOpen("opgaver")) {
        // Written as the number it is: a stamp from the server may lie outside every integer.
        char stamp[32];
        // Read back from the store rather than from r, which carries no stamp. The shortest form
        // of a double is at most 24 characters, so 32 suffice; 4 gives the key "tasks:4" and 1e300
        // gives "tasks:1e+300".
        const double updated = dataStore().get(kTasksUpdatedKey).numberOr(0);
        char* stampEnd = std::to_chars(stamp, stamp + sizeof stamp, updated).ptr;
        const char* head =
            r.newTaskTitles.size() == 1 ? "<b>Ny opgave fra din lærer:</b> " : "<b>Nye opgaver fra din lærer:</b> ";
        window.showNotice(
            toQ(head + joinedTitles(r.newTaskTitles) + " – <a href=\"go:opgaver\">Åbn Opgaver fra læreren</a>"),
            toQ("tasks:" + std::string(stamp, static_cast<std::size_t>(stampEnd - stamp))));
    }
    if (r.newVersion) window.showNotice(toQ(versionNotice(r)), toQ("ver:" + r.version));
}

}  // namespace

void syncRunBody(const std::string& dataFolder, SyncHost* window, bool manual, const std::function<bool()>& stopped,
                 const std::function<std::string()>& classStats, const std::function<void(ApiClient&)>& configure)
{
    SyncResult r;
    r.host = window;
    r.manual = manual;
    try {
        ApiClient client;
        client.setStopCheck(stopped);
        if (configure) configure(client);
        // Filled by obtainTeacherSettings and read again by fetchTeacherTasks, so one request
        // serves both the settings and the tasks.
        std::string tasksReply;
        const TeacherSettings settings = obtainTeacherSettings(client, tasksReply);
        r.status = settings.status;
        r.reason = settings.reason;
        r.teacherMessage = settings.teacherMessage;
        r.teacherMessageId = settings.teacherMessageId;
        r.teacherMessageKey = settings.teacherMessageKey;
        r.schoolProfile = settings.schoolProfile;
        if (settings.status > 0) {
            if (!manual) uploadClassStats(client, settings.classStats, classStats ? classStats() : std::string("{}"));
            r.newTaskTitles = fetchTeacherTasks(tasksReply, settings.tasksUpdated);
        }
        std::string error;
        // Asked even when the settings could not be fetched; a failed check leaves newVersion
        // false and its error is dropped.
        if (client.checkVersion(r.version, r.downloadUrl, error)) r.newVersion = isNewerVersion(r.version);
        if (!manual) sendTelemetry(client, dataFolder);
    } catch (const std::exception& e) {
        // An exception after the settings arrived keeps their status, so the result still counts
        // as fetched; one before them becomes the reason of a failed run.
        if (r.status == 0 && r.reason.empty()) r.reason = e.what();
        r.schoolProfile = storedSchoolProfile();
    }
    if (stopped() || !window) return;  // shutting down: the window is going away
    // The lambda holds its own copy of r, since this function has returned by the time the
    // window's thread gets to it.
    QMetaObject::invokeMethod(
        window->hostWidget(), [r] { applySyncResult(r); }, Qt::QueuedConnection);
}

void startSyncRun(bool manual, const std::string& dataFolder, SyncHost& window)
{
    BackgroundWork& work = window.background();
    // The folder is copied because the caller's string may be gone when the run starts. The window
    // and its work are only referred to, so both must outlive the run.
    work.run([folder = dataFolder, host = &window, manual, &work] {
        syncRunBody(
            folder, host, manual, [&work] { return work.stopRequested(); }, fl::classStatsJson);
    });
}

void applySyncResult(const SyncResult& r)
{
    SyncHost* window = r.host;
    // Must be taken before applySchoolProfile replaces the locked pages; the manual summary
    // describes the change from this set.
    const std::set<std::string> before = appConfig().lockedPages;
    applySchoolProfile();
    if (!window) return;
    window->recheckLocks();
    if (r.manual)
        window->refreshFinished(toQ(manualSummary(r, *window, before)));
    else
        showAutomaticNotices(r, *window);
}

}  // namespace app
