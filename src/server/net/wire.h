#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <string>

namespace boost::asio::ssl {
class context;
}

namespace zq::server {

namespace asio = boost::asio;
using ErrorCode = boost::system::error_code;
using TlsContext = std::shared_ptr<asio::ssl::context>;

/// Throws when the PEM files are unreadable or do not belong together.
TlsContext MakeServerTls(const std::string& certificateFile, const std::string& privateKeyFile);
/// Trusts the system's authorities, or those in the file that SSL_CERT_FILE names.
TlsContext MakeClientTls();

/// A TCP connection with or without TLS, used by one thread. The choice is made at run time and
/// handlers lose their types here, so that HTTP and WebSocket are each compiled only once.
class Wire {
public:
    using Socket = asio::basic_stream_socket<asio::ip::tcp, asio::io_context::executor_type>;
    using Done = std::function<void(ErrorCode)>;

    /// An empty `tls` speaks in the clear.
    Wire(Socket socket, const TlsContext& tls);
    Wire(Wire&&) noexcept;
    ~Wire();

    /// For a socket that a listener accepted.
    void Accept(Done done);
    /// With TLS it fails unless the peer proves that it is `host`. A socket that is already open,
    /// as one bound to an address of its own is, tries only the first address of `host`.
    void Connect(const std::string& host, const std::string& port, Done done);
    /// `text` must last until `done`.
    void Write(const std::string& text, Done done);
    /// From now on each read is reported by its size, and fails unless that is allowed.
    void LimitReads(std::function<bool(std::size_t)> allows);
    /// Whatever is under way ends with an error.
    void Close();

    // The names that Asio and Beast ask of a stream.
    using executor_type = asio::io_context::executor_type;
    executor_type get_executor();

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        auto next = asio::buffer_sequence_begin(buffers);
        const auto end = asio::buffer_sequence_end(buffers);
        while (next != end && asio::mutable_buffer(*next).size() == 0) ++next;
        ReadSome(next == end ? asio::mutable_buffer() : asio::mutable_buffer(*next),
                 Erase(std::forward<Handler>(handler)));
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        // In one piece, a frame's head and body make one packet and one TLS record.
        std::string bytes(asio::buffer_size(buffers), '\0');
        asio::buffer_copy(asio::buffer(bytes), buffers);
        WriteSome(std::move(bytes), Erase(std::forward<Handler>(handler)));
    }

private:
    using Transferred = std::function<void(ErrorCode, std::size_t)>;
    struct Layers;

    /// Asio's handlers cannot be copied, and `std::function` insists.
    template <class Handler>
    static Transferred Erase(Handler handler) {
        return [held = std::make_shared<Handler>(std::move(handler))](
                   ErrorCode error, std::size_t size) { (*held)(error, size); };
    }

    void ReadSome(asio::mutable_buffer buffer, Transferred done);
    void WriteSome(std::string bytes, Transferred done);

    std::unique_ptr<Layers> layers;
};

}  // namespace zq::server
