/*
 * Holds the server settings, reads them from a text file and gives access to the two ways of
 * reaching the server. Table links and posts share one CommThread, made on first use, while
 * syncCallServer makes a connection of its own and blocks its caller. Both work on an address
 * copied from the settings, so a later change does not touch an exchange under way. The resource
 * folder must be set before the first get, which is the only time the file is looked for there.
 */
#include "CommSettings.h"

#include <fstream>
#include <future>
#include <sstream>

#include "ClientConnection.h"
#include "CommThread.h"
#include "NetMessage.h"
#include "NumberText.h"

namespace {

// A static inside the function is built on first use, so the order in which source files are
// initialised does not matter.
std::string& resourceFolder() {
    static std::string folder;
    return folder;
}

// The newline is missing here because readText has already split the lines; the carriage return is
// included so that files with CRLF line ends read the same.
bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The next run of non-white bytes from pos, within the line.
std::string_view nextWord(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isWhite(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !isWhite(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

void readSetting(std::string_view value, int& setting, int low, int high) {
    const std::string text(value);
    int n = 0;
    bool overflow = false;
    if (scanInt(text.c_str(), n, overflow) && !overflow && n >= low && n <= high) setting = n;
}

} // namespace

// Defined here and not in the header, where CommThread is an incomplete type that unique_ptr could
// not delete.
CommSettings::CommSettings() = default;

CommSettings::CommSettings(const std::string& name, int port, int socketTimeout, int playerTimeout,
                           int pollInterval, const std::string& local)
    : serverName(name), serverPort(port), socketTimeout_s(socketTimeout),
      playerTimeout_s(playerTimeout), pollInterval_ms(pollInterval), localAddress(local) {}

CommSettings::~CommSettings() = default;

void CommSettings::setResourceFolder(const std::string& folder) {
    resourceFolder() = folder;
}

CommSettings& CommSettings::get() {
    // Destroyed at program end, which joins the worker.
    static CommSettings settings;
    // The initialiser runs once, so a missing file is not tried again and the defaults stay in
    // force.
    static const bool loaded =
        !resourceFolder().empty() && settings.readFile(resourceFolder() + "/commSettings.txt");
    (void)loaded;
    return settings;
}

void CommSettings::readText(std::string_view text) {
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // For a last line without a newline this is one past the end of the text, which ends the
        // loop.
        lineStart = lineEnd + 1;
        std::size_t pos = 0;
        const std::string_view key = nextWord(line, pos);
        const std::string_view value = nextWord(line, pos);
        // Skips blank lines and keys without a value. Words after the second are ignored:
        // "serverPort 8080 main" sets 8080, while "serverPort 70000" is out of range and leaves
        // the port as it was.
        if (value.empty()) continue;
        if (key == "serverName")
            serverName = value;
        else if (key == "serverPort")
            readSetting(value, serverPort, 1, 65535);
        else if (key == "socketTimeout_s")
            readSetting(value, socketTimeout_s, 1, 300);
        else if (key == "playerTimeout_s")
            readSetting(value, playerTimeout_s, 1, 3600);
        else if (key == "pollInterval_ms")
            readSetting(value, pollInterval_ms, 0, 60000);
    }
}

bool CommSettings::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return false;
    readText(text.str());
    return true;
}

ServerAddress CommSettings::address() const {
    return ServerAddress{serverName, serverPort, socketTimeout_s, localAddress};
}

CommThread& CommSettings::thread() {
    // The worker keeps this copy of the address for good, so settings meant for it must be read
    // before the first call or post.
    if (!mThread) mThread = std::make_unique<CommThread>(address());
    return *mThread;
}

void CommSettings::post(const NetMessage& request) {
    thread().post(request);
}

bool syncCallServer(const CommSettings& settings, const NetMessage& request, NetMessage& answer,
                    const WaitHook& waitHook) {
    answer.setStatus(netStatusNoAnswer);
    std::string text;
    request.toJson(text);
    const ServerAddress address = settings.address();
    std::string body;
    // The exchange ends by its own deadlines; this thread only waits for it.
    std::future<bool> done = std::async(std::launch::async, [&] {
        ClientConnection connection;
        return exchangeWithServer(connection, address, text, RequestWrites::headerThenBody, body);
    });
    // The hook runs after each 50 ms that pass without a result, on the calling thread; an
    // exchange that ends sooner never calls it. The task uses the locals above by reference, and
    // the future, declared last, waits for it even when the hook throws.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (waitHook) waitHook();
    if (!done.get()) return false;
    if (answer.fromJson(body)) return true;
    // Set again, since a failed fromJson may already have changed the answer.
    answer.setStatus(netStatusNoAnswer);
    return false;
}
