#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ServerExchange.h"

class CommThread;
struct NetMessage;

// The online settings with the worker that carries the table links'
// exchanges. The program has one (get); tests and tools make one per
// simulated player from values.
class CommSettings {
public:
    std::string serverName = "127.0.0.1";
    int serverPort = 80;
    int socketTimeout_s = 10;
    int playerTimeout_s = 60;
    int pollInterval_ms = 1000;
    std::string localAddress; // the address to connect from; empty for any

    // The defaults.
    CommSettings();
    CommSettings(const std::string& serverName, int serverPort, int socketTimeout_s,
                 int playerTimeout_s, int pollInterval_ms, const std::string& localAddress = "");
    ~CommSettings();
    CommSettings(const CommSettings&) = delete;
    CommSettings& operator=(const CommSettings&) = delete;

    // The resource folder that holds "commSettings.txt"; the application sets
    // it once, before the first get().
    static void setResourceFolder(const std::string& folder);
    // The program's settings, read from the resource folder on the first call.
    static CommSettings& get();

    // Lines of key and value words; unknown keys, values that are no number
    // and values out of range keep the settings as they were.
    void readText(std::string_view text);
    // False when the file cannot be read (the settings stay).
    bool readFile(const std::string& path);

    ServerAddress address() const;
    // The worker, started on the first call with the settings of that time.
    CommThread& thread();
    // Sends a request whose answer nobody reads (close-time messages).
    void post(const NetMessage& request);

private:
    std::unique_ptr<CommThread> mThread;
};

// Called about every 50 ms while a blocking call waits.
using WaitHook = std::function<void()>;

// One exchange off the calling thread, waited for up to its deadline. The
// answer is preset to status 2, which stays when no readable answer came.
bool syncCallServer(const CommSettings& settings, const NetMessage& request, NetMessage& answer,
                    const WaitHook& waitHook = {});
