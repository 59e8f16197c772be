/*
 * Posts JSON to the school server over HTTPS with libcurl and reports the outcome as a bool and an
 * error text. The endpoint methods go through postWithIdentity, post or postWithin, and postWithin
 * does the network work for them. During a transfer appendReply and checkProgress leave notes in a
 * Transfer on postWithin's stack, which later tell a full reply buffer or a silent server from
 * curl's other failures. Time-outs and limits are read when a call starts, so they must be set
 * before it. The version and address checks at the end work on text alone.
 */
#include "school/api_client.h"

#include "core/crash.h"
#include "core/json.h"
#include "core/store.h"
#include "school/sync_run.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#ifndef TIVALO_API_BASE
#define TIVALO_API_BASE "https://api.tivalo.dk/api"
#define TIVALO_API_BASE_IS_STAND_IN 1
#endif
#ifndef TIVALO_API_BASE_IS_STAND_IN
#define TIVALO_API_BASE_IS_STAND_IN 0
#endif

namespace app {

namespace {

// isAddressError recognises this failure by comparing the text, so the sentence is also a signal
// and must not be reused for another failure.
const char* const kBadAddress = "Ugyldig serveradresse.";
const char* const kNoNetwork = "Kunne ikke starte netværk.";
const char* const kNoConnection = "Ingen forbindelse til serveren.";
const char* const kNoReply = "Ingen forbindelse til serveren. Tjek internetforbindelsen, og prøv igen.";
const char* const kCannotSend = "Kunne ikke sende forespørgslen.";
const char* const kUnexpected = "Uventet svar fra serveren.";
const char* const kTooSlow = "Serveren svarede ikke i tide. Prøv igen senere.";
const char* const kTooBig = "Svaret fra serveren var for stort.";
const char* const kCutShort = "Svaret fra serveren blev afbrudt. Prøv igen.";
const char* const kRefused = "Serveren afviste forespørgslen.";

using Clock = std::chrono::steady_clock;

// What one call shares with its curl callbacks. It points at the caller's reply and the client's
// stop check, and must stay alive until the transfer has ended.
struct Transfer {
    std::string* reply;
    const std::function<bool()>* stop;
    long idleMs;
    std::size_t replyCap;
    // curl reports a refused write as a plain write error, which postWithin would otherwise take
    // for a reply cut short.
    bool tooBig = false;
    bool wentIdle = false;  // given up because nothing moved for idleMs
    // No real byte count is -1, so the first progress call counts as movement and starts the idle
    // clock there.
    curl_off_t lastBytes = -1;
    Clock::time_point lastActivity = Clock::now();
};

// A reply growing past the cap ends the transfer there.
size_t appendReply(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The room left is worked out without going below zero or overflowing. With a cap of 100 and
    // 90 bytes held, a piece of 10 fits and one of 11 ends the transfer.
    if (n > t->replyCap - std::min(t->replyCap, t->reply->size())) {
        t->tooBig = true;
        // Taking fewer bytes than were handed over makes curl end the transfer.
        return 0;
    }
    t->reply->append(data, n);
    return n;
}

// How often a call looks at its stop check while it waits on the network. The progress callback
// alone comes about once a second while nothing moves, so a call waiting on a slow server kept a
// quitting program up to 1,2 s (measured on the local test server); polled, a stop ends it within this.
constexpr int kStopPollMs = 50;

// Runs the transfer as curl_easy_perform would, ending it as a callback abort once stop says so.
CURLcode performStoppable(CURL* c, const std::function<bool()>& stop)
{
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    // Without a multi handle the call still goes through; a stop is then noticed just by
    // checkProgress.
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return curl_easy_perform(c);
    CURLcode code = CURLE_OK;
    for (int running = 1; running > 0;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // Finished, so the poll below is skipped.
        if (running == 0) break;
        if (stop && stop()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early when the socket has something to do, so the limit does not slow down a
        // quick reply.
        curl_multi_poll(multi.get(), nullptr, 0, kStopPollMs, nullptr);
    }
    // The multi interface hands over a transfer's result in a message and not as a return value.
    // It must be read before the handle is removed, because removal drops the message.
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == c) code = message->data.result;
    curl_multi_remove_handle(multi.get(), c);
    return code;
}

// Stops the transfer when asked to, or when no byte has moved either way for idleMs.
int checkProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    (void)dlTotal;
    (void)ulTotal;
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return ends the transfer as CURLE_ABORTED_BY_CALLBACK, the same code as a silent
    // server gives; wentIdle tells the two apart.
    if (*t->stop && (*t->stop)()) return 1;
    const curl_off_t moved = dlNow + ulNow;
    const auto now = Clock::now();
    if (moved != t->lastBytes) {
        t->lastBytes = moved;
        t->lastActivity = now;
        return 0;
    }
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - t->lastActivity);
    // Strictly more: with idleMs at 1000, a pause of 1000 ms passes and one of 1001 ends the call.
    t->wentIdle = idle.count() > t->idleMs;
    return t->wentIdle ? 1 : 0;
}

// With these deleters the curl objects are freed on each of the many early returns below.
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Calls may come from several threads: call_once lets one of them run the global set-up and makes
// the others wait until it is done.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl allocates the text, so it is copied and then given back with curl_free. A missing part
// reads as empty.
std::string urlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

// The full address of an endpoint under the base, or empty when the base is no https address.
std::string endpointUrl(const std::string& base, const std::string& path)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return {};
    if (urlPart(url.get(), CURLUPART_SCHEME) != "https" || urlPart(url.get(), CURLUPART_HOST).empty()) return {};
    // Trailing slashes go because path brings its own: "/api/" and "/version" become
    // "/api/version".
    std::string objectPath = urlPart(url.get(), CURLUPART_PATH);
    while (!objectPath.empty() && objectPath.back() == '/') objectPath.pop_back();
    objectPath += path;
    if (curl_url_set(url.get(), CURLUPART_PATH, objectPath.c_str(), 0) != CURLUE_OK) return {};
    // A null value removes the part, so a query or fragment in the base does not end up behind the
    // endpoint.
    curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    return urlPart(url.get(), CURLUPART_URL);
}

// Sorts curl's codes by what the user can do about them. The default also takes the time-outs that
// postWithin does not count as a slow server.
std::string transportError(CURLcode code)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return kBadAddress;
    // The address was checked before the call: the server answered with something not HTTP.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        return kUnexpected;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return kNoConnection;
    // performStoppable also returns CURLE_FAILED_INIT when the multi handle fails, so that ends
    // here too.
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
        return kCannotSend;
    default:
        return kNoReply;
    }
}

// A value that is not a string reads as empty, so callers need just one test for a missing, empty
// or wrong member.
std::string memberText(const Json& object, const char* key)
{
    if (!object.isObject()) return {};
    const Json& v = object.get(key);
    return v.isString() ? v.str() : std::string();
}

// The dotted numbers of a version text, or false when it is anything else.
bool versionNumbers(const std::string& text, std::vector<unsigned long>& out)
{
    out.clear();
    size_t i = 0;
    while (true) {
        size_t start = i;
        unsigned long n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Tested before the multiplication: n is at most 100000000 here, so the result is at
            // most 1000000009 and fits a 32-bit unsigned long.
            if (n > 100000000UL) return false;
            n = n * 10 + static_cast<unsigned long>(text[i] - '0');
            ++i;
        }
        // Each number needs a digit, which turns away "", "1." and "1..2". "1.0.31" gives 1, 0 and
        // 31.
        if (i == start) return false;
        out.push_back(n);
        if (i == text.size()) return true;
        if (text[i] != '.') return false;
        ++i;
    }
}

}  // namespace

std::string defaultApiBase()
{
    return TIVALO_API_BASE;
}

bool isStandInAddress(const std::string& base)
{
    return TIVALO_API_BASE_IS_STAND_IN && base == TIVALO_API_BASE;
}

bool isAddressError(const std::string& error)
{
    return error == kBadAddress;
}

ApiClient::ApiClient() : base_(defaultApiBase()) {}

void ApiClient::setTimeouts(long connectMs, long idleMs)
{
    connectMs_ = connectMs;
    idleMs_ = idleMs;
}

void ApiClient::setLimits(long deadlineMs, std::size_t replyCap)
{
    deadlineMs_ = deadlineMs;
    replyCap_ = replyCap;
}

// stop_ is not copied, so this client keeps its own stop check.
void ApiClient::copySettingsFrom(const ApiClient& other)
{
    base_ = other.base_;
    caFile_ = other.caFile_;
    connectMs_ = other.connectMs_;
    idleMs_ = other.idleMs_;
    deadlineMs_ = other.deadlineMs_;
    replyCap_ = other.replyCap_;
    uid_ = other.uid_;
}

bool ApiClient::post(const std::string& path, const std::string& body, std::string& reply, std::string& error)
{
    return postWithin(path, body, reply, error, deadlineMs_);
}

// The outcome is judged in a fixed order: too big, too slow, no status, cut off, and last the HTTP
// status. After a failure reply may hold part of a body or an error page, so callers should use it
// after true alone.
bool ApiClient::postWithin(const std::string& path, const std::string& body, std::string& reply, std::string& error,
                           long deadlineMs)
{
    initCurlOnce();
    // The stand-in address is no school server: refused as one that cannot be read.
    const std::string url = isStandInAddress(base_) ? std::string() : endpointUrl(base_, path);
    if (url.empty()) {
        error = kBadAddress;
        return false;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        error = kNoNetwork;
        return false;
    }
    // curl keeps a pointer to this list and does not copy it, so it must live until the transfer
    // is over.
    std::unique_ptr<curl_slist, ListDeleter> headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    reply.clear();
    Transfer transfer{&reply, &stop_, idleMs_, replyCap_};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are not followed; a 301 ends below as a server error with its number.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Left unset, curl uses its default certificates.
    if (!caFile_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Tivalo/1.0");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy the body either; the caller's string outlives this blocking call. The
    // size is given separately, so a zero byte would not cut it short.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Connecting may not take longer than the whole call: a limit of 5000 under a deadline of 1500
    // becomes 1500.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(connectMs_, deadlineMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, deadlineMs);
    // Stops a reply whose stated length is over the cap before it is read. One without a stated
    // length is caught by appendReply, and both end as kTooBig.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(replyCap_));
    // Keeps curl from using signals for its time-outs, which would not work with calls on several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Progress is off by default in curl, and checkProgress would never be called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const Clock::time_point started = Clock::now();
    const CURLcode code = performStoppable(c, stop_);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    // Stays 0 when no response line arrived, which the checks below use to tell a dead connection
    // from a bad answer.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        reply.clear();
        reply.shrink_to_fit();
        error = kTooBig;
        return false;
    }
    // curl may end the call a millisecond before our clock reads the deadline: a call that got
    // through to the server and then ran out of time, or went quiet past the idle time-out, was
    // too slow, whatever that millisecond says; the student's own connection worked.
    curl_off_t connectedUs = 0;
    curl_easy_getinfo(c, CURLINFO_APPCONNECT_TIME_T, &connectedUs);
    const bool outOfTime = code == CURLE_OPERATION_TIMEDOUT || (code == CURLE_ABORTED_BY_CALLBACK && transfer.wentIdle);
    // connectedUs stays 0 until the TLS handshake is done. If connecting gives up at 5000 ms under
    // a deadline of 15000, neither test holds, and transportError reports a missing connection
    // instead of a slow server.
    if (outOfTime && (connectedUs > 0 || took.count() >= deadlineMs)) {
        error = kTooSlow;
        return false;
    }
    if (code != CURLE_OK && status == 0) {
        error = transportError(code);
        return false;
    }
    const bool cutShort = code == CURLE_RECV_ERROR || code == CURLE_PARTIAL_FILE || code == CURLE_WRITE_ERROR;
    if (code != CURLE_OK && !cutShort) {
        // A status arrived but the body was cut off by a time-out or a cancel.
        error = transportError(code);
        return false;
    }
    const bool success = status >= 200 && status <= 299;
    // A broken body matters just for a success. A 500 that was cut short is still reported as 500,
    // since its status says more.
    if (success && cutShort) {
        error = kCutShort;
        return false;
    }
    if (!success) {
        // Room for the digits and sign of a 64-bit number. to_chars writes no closing zero, so the
        // text is taken up to end.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, status).ptr;
        error = "Serveren svarede med en fejl (" + std::string(digits, end) + ").";
        return false;
    }
    return true;
}

// A uid set on the client wins over the stored one.
std::string ApiClient::identityUid() const
{
    return uid_.empty() ? stateString(kClassUidKey, "") : uid_;
}

// body must be a JSON object, otherwise the call fails before it touches the network. A uid or
// version already in it is overwritten.
bool ApiClient::postWithIdentity(const std::string& path, const std::string& body, std::string& reply,
                                 std::string& error)
{
    Json object;
    if (!Json::tryParse(body, object) || !object.isObject()) {
        error = "bad json";
        return false;
    }
    object["uid"] = identityUid();
    object["version"] = kAppVersion;
    return post(path, object.dump(0), reply, error);
}

// For endpoints that can refuse with a 2xx status. The reply must be a JSON object without an
// "error" member: {"error":"x"} fails with "x", and {"error":5} with kRefused, because the member
// is no string.
bool ApiClient::postExpectingNoError(const std::string& path, const std::string& body, std::string& error)
{
    std::string reply;
    if (!postWithIdentity(path, body, reply, error)) return false;
    Json parsed;
    if (!Json::tryParse(reply, parsed) || !parsed.isObject()) {
        error = kUnexpected;
        return false;
    }
    if (parsed.has("error")) {
        error = memberText(parsed, "error");
        if (error.empty()) error = kRefused;
        return false;
    }
    return true;
}

// Success rests on the HTTP status alone; the reply is dropped unread.
bool ApiClient::postClassStats(const std::string& body, std::string& error)
{
    std::string reply;
    return postWithIdentity("/classstats", body, reply, error);
}

bool ApiClient::fetchTasks(std::string& reply, std::string& error)
{
    return postWithIdentity("/tasks", "{}", reply, error);
}

bool ApiClient::submitAnswer(const std::string& body, std::string& error)
{
    return postExpectingNoError("/tasks/answer", body, error);
}

// Goes through post, so neither uid nor version is added to the body.
bool ApiClient::postTelemetry(const std::string& body, std::string& error)
{
    std::string reply;
    return post("/telemetry", body, reply, error);
}

// version and downloadUrl are written on success alone. A missing url is no failure and comes back
// empty, but a missing version is.
bool ApiClient::checkVersion(std::string& version, std::string& downloadUrl, std::string& error)
{
    std::string reply;
    // Takes the shorter of the two deadlines, so this check can be made quicker with setLimits but
    // not slower than its own limit.
    if (!postWithin("/version", "{}", reply, error, std::min(deadlineMs_, kVersionDeadlineMs))) return false;
    Json parsed;
    if (!Json::tryParse(reply, parsed) || memberText(parsed, "version").empty()) {
        error = kUnexpected;
        return false;
    }
    version = memberText(parsed, "version");
    downloadUrl = memberText(parsed, "url");
    return true;
}

bool ApiClient::sendBugReport(const std::string& body, std::string& error)
{
    return postExpectingNoError("/bug", body, error);
}

// Made at the first call and shared by its callers from then on, so settings changed on it stay
// changed.
ApiClient& interfaceClient()
{
    static ApiClient client;
    return client;
}

// Compares number by number and lets the first difference decide: 1.1 beats 1.0.30 because 1 is
// more than 0 in second place. A text that is too long or not a dotted number is not newer.
bool isNewerVersion(const std::string& version)
{
    std::vector<unsigned long> theirs, ours;
    if (version.size() > kMaxVersionBytes || !versionNumbers(version, theirs) || !versionNumbers(kAppVersion, ours))
        return false;
    for (size_t i = 0; i < std::max(theirs.size(), ours.size()); ++i) {
        // The shorter version is filled up with zeros, so 1.0 and 1.0.0 count as equal.
        const unsigned long a = i < theirs.size() ? theirs[i] : 0;
        const unsigned long b = i < ours.size() ? ours[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

bool isDownloadAddress(const std::string& url)
{
    return url.size() <= kMaxDownloadUrlBytes && url.rfind("https://", 0) == 0;
}

}  // namespace app
