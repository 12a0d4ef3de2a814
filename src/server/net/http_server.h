#pragma once

#include <memory>
#include <string>

namespace zq::server {

class Backend;

/// The server's one port: HTTP for the back-end and a WebSocket for the rooms, as docs/protocol.md
/// tells. The thread that calls `Run` serves all sockets and rooms; the back-end has its own.
class HttpServer {
public:
    struct Options {
        /// HOST:PORT. Port 0 takes any that is free.
        std::string listen = "127.0.0.1:7420";
        /// Whether to listen beyond loopback without a certificate.
        bool allowPlainText = false;
    };

    /// Starts listening, with the back-end's settings. Throws one line that says why it cannot.
    HttpServer(Backend& backend, const Options& options);
    ~HttpServer();

    /// Where a game reaches it.
    std::string Url() const;
    /// How many connections it keeps open at most: the limit of the settings, or fewer when the
    /// process may not open that many files and a few more.
    int Capacity() const;

    /// Returns after `Stop`, once the requests already taken are answered.
    void Run();
    /// From any thread.
    void Stop();
    /// Lets SIGTERM and SIGINT call `Stop`.
    void StopOnSignals();

private:
    class Session;
    struct State;

    std::unique_ptr<State> state;
};

}  // namespace zq::server
