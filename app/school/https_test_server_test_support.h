#pragma once
// A real HTTPS server for the school-link tests: Python's http.server behind TLS with a test CA
// made by openssl when the fixture starts. Replies come from routes.json in its folder, read at
// every request: {"/api/x": {"status": 200, "body": "...", "delay": 0, "size": 0}}. A path
// without a route gets its request echoed as JSON. Every request is written whole to a file of its
// own in requests/, named in the order they came. Misbehaving servers, as further route members:
//   "fill": n        "@FILL@" in the body becomes n letters x (a big reply that is valid JSON)
//   "trickle": s     the body goes out one byte every s seconds
//   "endless": true  after the headers, no length and letters x until the client hangs up
//   "truncate": n    the full length is announced, n bytes are sent, then the connection closes
//   "raw": true      the body alone, no status line or headers, then the connection closes
//   "hold": name     no reply until the test releases name (release(name)), after the delay

#include "core/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app::testing {

inline const char* const kServerScript = R"PY(
import http.server, json, os, ssl, sys, threading, time
folder = sys.argv[1]
os.makedirs(os.path.join(folder, "requests"), exist_ok=True)
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        record = {"path": self.path, "ua": self.headers.get("User-Agent", ""),
                  "ct": self.headers.get("Content-Type", ""), "body": body.decode("utf-8", "replace")}
        # Written aside and renamed into place, so a reader never sees half a request.
        name = "%020d-%d" % (time.monotonic_ns(), threading.get_ident())
        part = os.path.join(folder, name + ".part")
        with open(part, "w") as log:
            log.write(json.dumps(record))
        os.rename(part, os.path.join(folder, "requests", name + ".json"))
        try:
            with open(os.path.join(folder, "routes.json")) as f:
                routes = json.load(f)
        except Exception:
            routes = {}
        route = routes.get(self.path)
        if route is None:
            route = {"body": json.dumps(record)}
        status, delay = route.get("status", 200), route.get("delay", 0)
        reply = route.get("body", "").encode()
        plain = not (route.get("raw") or route.get("endless") or route.get("trickle") or "truncate" in route)
        large = route.get("size", 0) or route.get("fill", 0)
        if large and not plain:
            reply = b"x" * route["size"] if route.get("size", 0) else reply.replace(b"@FILL@", b"x" * route["fill"])
        time.sleep(delay)
        if route.get("hold"):
            while not os.path.exists(os.path.join(folder, "released", route["hold"])):
                time.sleep(0.005)
        try:
            if large and plain:
                self.reply_large(route, status, reply)
            else:
                self.reply(route, status, reply)
        except Exception:
            self.close_connection = True
    # A reply of many megabytes, sent as it is made: its length goes out at once, so a client that
    # refuses it at the header is answered as fast on a busy machine as on an idle one.
    def reply_large(self, route, status, body):
        head, tail = (b"", b"") if route.get("size", 0) else body.split(b"@FILL@", 1)
        filler = route.get("size", 0) or route["fill"]
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(head) + filler + len(tail)))
        self.end_headers()
        self.wfile.write(head)
        chunk = b"x" * 65536
        while filler > 0:
            self.wfile.write(chunk[:min(filler, len(chunk))])
            filler -= len(chunk)
        self.wfile.write(tail)
    def reply(self, route, status, reply):
        if route.get("raw"):
            self.close_connection = True
            self.wfile.write(reply)
            return
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        if route.get("endless"):
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            chunk = b"x" * 65536
            while True:
                self.wfile.write(chunk)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        if route.get("trickle"):
            self.close_connection = True
            for i in range(len(reply)):
                self.wfile.write(reply[i:i + 1])
                time.sleep(route["trickle"])
            return
        if "truncate" in route:
            self.close_connection = True
            self.wfile.write(reply[:route["truncate"]])
            return
        self.wfile.write(reply)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(folder, "server.crt"), os.path.join(folder, "server.key"))
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
)PY";

class HttpsTestServer {
public:
    // Empty when it runs, else why it could not start.
    std::string start()
    {
        if (std::system("command -v openssl >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0)
            return "openssl or python3 is missing";
        char pattern[] = "/tmp/tivalo-https-XXXXXX";
        if (!mkdtemp(pattern)) return "no temporary folder";
        folder_ = pattern;
        writeFile("server.py", kServerScript);
        const std::string f = folder_;
        // P-256 keys are made at once; RSA keys cost a second or more in every test.
        const std::string make = "cd '" + f +
                                 "' && "
                                 "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                 "-subj /CN=TestCA -keyout ca.key -out ca.crt"
                                 " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=keyCertSign,cRLSign &&"
                                 " openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                 "-subj /CN=OtherCA -keyout other.key"
                                 " -out other.crt -addext basicConstraints=critical,CA:TRUE &&"
                                 " openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "
                                 "/CN=127.0.0.1 -keyout server.key -out server.csr &&"
                                 " printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf &&"
                                 " openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2"
                                 " -extfile ext.cnf -out server.crt) >/dev/null 2>&1";
        if (std::system(("(" + make).c_str()) != 0) return "openssl could not make the test certificates";
        const std::string script = f + "/server.py";
        const char* argv[] = {"python3", script.c_str(), f.c_str(), nullptr};
        // Its output goes to a file: a server left behind by a test that died must not hold
        // the test's output pipe open, or ctest waits for it.
        const std::string log = f + "/server.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return "python3 did not start";
        // Python under a sanitizer on a busy machine can take long to start: the bound is generous.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (port_.empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            port_ = readFile("port");
        }
        return port_.empty() ? "the test server did not start" : "";
    }

    ~HttpsTestServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    std::string base(const std::string& host = "127.0.0.1") const { return "https://" + host + ":" + port_ + "/api"; }
    std::string caFile() const { return folder_ + "/ca.crt"; }
    std::string otherCaFile() const { return folder_ + "/other.crt"; }

    void setRoutes(const app::Json& routes) { writeFile("routes.json", routes.dump(0)); }
    // A route held by name replies from now on.
    void release(const std::string& name)
    {
        std::filesystem::create_directories(folder_ + "/released");
        writeFile("released/" + name, "");
    }
    // Every request so far, oldest first, and forgets them.
    std::vector<app::Json> takeRequests()
    {
        std::vector<app::Json> out;
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/requests", error))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            out.push_back(app::Json::parse(readFile("requests/" + file.filename().string())));
            std::filesystem::remove(file, error);
        }
        return out;
    }
    // Waits until the server has a request and takes them; empty only when none came within
    // the start-up bound, which a loaded sanitizer run stays far below.
    std::vector<app::Json> awaitRequests()
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        std::vector<app::Json> out = takeRequests();
        while (out.empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            out = takeRequests();
        }
        return out;
    }

private:
    void writeFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
    }
    std::string readFile(const std::string& name) const
    {
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string folder_;
    std::string port_;
    pid_t pid_ = -1;
};

// A suite on one test server, started before its first test and stopped after its last.
template <class Base = ::testing::Test>
class HttpsServerTest : public Base {
protected:
    static void SetUpTestSuite()
    {
        server = new HttpsTestServer;
        whyNot = server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // For SetUp: skips the test when there is no server (see IsSkipped), else the server starts
    // the test with no routes and no requests recorded.
    static void useServer()
    {
        if (!whyNot.empty()) GTEST_SKIP() << "no HTTPS test server: " << whyNot;
        server->setRoutes(app::Json::object());
        server->takeRequests();
    }

    static inline HttpsTestServer* server = nullptr;
    static inline std::string whyNot;
};

// A route replying with status and body.
inline app::Json route(int status, const std::string& body, double delay = 0)
{
    app::Json r = app::Json::object();
    r["status"] = status;
    r["body"] = body;
    r["delay"] = delay;
    return r;
}

// A route replying with status and body once the test releases name, and not before.
inline app::Json heldRoute(int status, const std::string& body, const std::string& name)
{
    app::Json r = route(status, body);
    r["hold"] = name;
    return r;
}

}  // namespace app::testing
