/*
 * Carries bytes over a TCP socket, either bare or through a TLS stream laid on top of it, and
 * builds the TLS contexts for both ends. Accept or Connect comes first and runs the handshake when
 * there is TLS; reads and writes then go through OnTop, which picks the layer. Completion handlers
 * refer to the heap-held layers and not to the Wire, so a Wire may be moved during an operation,
 * but its layers must last until the operation has ended.
 */
#include "server/net/wire.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <optional>

namespace zq::server {
namespace {

namespace ssl = asio::ssl;
using asio::ip::tcp;

TlsContext MakeTls(ssl::context::method method) {
    auto tls = std::make_shared<ssl::context>(method);
    SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
    return tls;
}

// An address literal is matched against the addresses in the certificate, and no server name is
// sent, since TLS allows only DNS names there. Any other host is matched as a name and also sent,
// so that a server of several names can pick its certificate.
bool ExpectHost(SSL* session, const std::string& host) {
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), host.c_str()) == 1) return true;
    return SSL_set1_host(session, host.c_str()) == 1 &&
           SSL_set_tlsext_host_name(session, host.c_str()) == 1;
}

}  // namespace

TlsContext MakeServerTls(const std::string& certificateFile, const std::string& privateKeyFile) {
    TlsContext tls = MakeTls(ssl::context::tls_server);
    ErrorCode error;
    if (tls->use_certificate_chain_file(certificateFile, error)) {
        throw std::runtime_error("cannot read a certificate from " + certificateFile);
    }
    // A readable key may still belong to another certificate, which only the second check finds.
    if (tls->use_private_key_file(privateKeyFile, ssl::context::pem, error) ||
        SSL_CTX_check_private_key(tls->native_handle()) != 1) {
        throw std::runtime_error("cannot read the certificate's key from " + privateKeyFile);
    }
    return tls;
}

TlsContext MakeClientTls() {
    TlsContext tls = MakeTls(ssl::context::tls_client);
    tls->set_default_verify_paths();
    tls->set_verify_mode(ssl::verify_peer);
    return tls;
}

// The TLS stream holds a reference to `socket`, so the two must stay at one address and `socket`
// must be declared first, to be destroyed last.
struct Wire::Layers {
    template <class Operation>
    void OnTop(Operation operation) {
        secure ? operation(*secure) : operation(socket);
    }

    /// Messages are small and each is waited for.
    void SendAtOnce() {
        ErrorCode ignored;
        socket.set_option(tcp::no_delay(true), ignored);
    }

    void Greet(const std::string& host, Done done) {
        SendAtOnce();
        // Without TLS there is nothing to wait for, and `done` runs before this call returns.
        if (!secure) return done({});
        if (!ExpectHost(secure->native_handle(), host)) return done(asio::error::invalid_argument);
        secure->async_handshake(ssl::stream_base::client, std::move(done));
    }

    Socket socket;
    std::optional<ssl::stream<Socket&>> secure;
    std::string outgoing;
    std::function<bool(std::size_t)> allowsRead;
    bool isClosed = false;
};

Wire::Wire(Socket socket, const TlsContext& tls) : layers(new Layers{std::move(socket)}) {
    if (tls) layers->secure.emplace(layers->socket, *tls);
}

Wire::Wire(Wire&&) noexcept = default;

Wire::~Wire() = default;

void Wire::Accept(Done done) {
    layers->SendAtOnce();
    if (!layers->secure) return done({});
    layers->secure->async_handshake(ssl::stream_base::server, std::move(done));
}

void Wire::Connect(const std::string& host, const std::string& port, Done done) {
    // The handler below shares the resolver, because destroying it would cancel the lookup.
    const auto resolver = std::make_shared<tcp::resolver>(get_executor());
    const auto connected = [&self = *layers, host, done](ErrorCode error, const tcp::endpoint&) {
        error ? done(error) : self.Greet(host, done);
    };
    resolver->async_resolve(host, port,
                            [&self = *layers, resolver, connected, done](
                                ErrorCode error, const tcp::resolver::results_type& addresses) {
                                // Closing the socket does not stop a lookup, and connecting would
                                // open the socket again, so a Close in the meantime is noticed
                                // here.
                                if (error || self.isClosed)
                                    return done(error ? error : asio::error::operation_aborted);
                                if (!self.socket.is_open())
                                    return asio::async_connect(self.socket, addresses, connected);
                                // Trying another would close it, and lose the address it has.
                                const tcp::endpoint first = *addresses.begin();
                                self.socket.async_connect(first, [connected, first](ErrorCode e) {
                                    connected(e, first);
                                });
                            });
}

void Wire::Write(const std::string& text, Done done) {
    Transferred written = [done = std::move(done)](ErrorCode error, std::size_t) { done(error); };
    layers->OnTop(
        [&](auto& stream) { asio::async_write(stream, asio::buffer(text), std::move(written)); });
}

void Wire::LimitReads(std::function<bool(std::size_t)> allows) {
    layers->allowsRead = std::move(allows);
}

void Wire::Close() {
    ErrorCode ignored;
    layers->isClosed = true;
    layers->socket.close(ignored);
}

Wire::executor_type Wire::get_executor() { return layers->socket.get_executor(); }

void Wire::ReadSome(asio::mutable_buffer buffer, Transferred done) {
    if (layers->allowsRead) {
        // The limit is asked when the read completes, with the bytes as the reader gets them,
        // after decryption. A refused read reports no bytes, and a failed one is passed on without
        // asking.
        done = [&self = *layers, done = std::move(done)](ErrorCode error, std::size_t size) {
            if (error || self.allowsRead(size)) return done(error, size);
            done(asio::error::connection_aborted, 0);
        };
    }
    layers->OnTop([&](auto& stream) { stream.async_read_some(buffer, std::move(done)); });
}

void Wire::WriteSome(std::string bytes, Transferred done) {
    // The bytes must outlive this call, and `outgoing` has room for one write, so the next may
    // start only after `done`.
    const std::string& text = layers->outgoing = std::move(bytes);
    layers->OnTop(
        [&](auto& stream) { asio::async_write(stream, asio::buffer(text), std::move(done)); });
}

}  // namespace zq::server
