/*
 * Runs the TLS chat transport against servers on the loopback address, each played by a second
 * thread of the test process. That thread does the server's half of the handshake while the test
 * thread opens the client, and then ticks the connection so that the login can move on. What the
 * server read is handed over by joining its thread, which is why the received text needs no lock.
 */
#include "engine/platform/online/chat_tls_socket.h"
#include "engine/platform/online/chat_twitch_connection.h"

#include "tests/engine/platform/online/loopback.h"
#include "tests/engine/platform/online/tls_test_certificate.h"
#include "tests/support/test_support.h"

#include <openssl/ssl.h>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Vek;
using VekTest::LoopbackListener;
using VekTest::TestCertificate;
using VekTest::TickUntil;

namespace {

// Accepts one TLS connection, reads the login and answers with the welcome,
// then keeps what arrives until the client closes.
class TlsChatServer {
public:
    // The context is filled before the thread starts, because Serve uses it as soon as a client
    // arrives. OpenSSL takes its own references to the certificate and key, so the caller keeps
    // its own.
    explicit TlsChatServer(const TestCertificate& cert) {
        m_Context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_Context, cert.m_Cert);
        SSL_CTX_use_PrivateKey(m_Context, cert.m_Key);
        m_Thread = std::thread([this] { Serve(); });
    }
    // Serve uses the context, the listener and the text buffer, so the thread must have ended
    // before any of them goes. A std::thread destroyed while still joinable would also terminate
    // the process.
    ~TlsChatServer() {
        if (m_Thread.joinable()) m_Thread.join();
        SSL_CTX_free(m_Context);
    }
    unsigned short Port() const { return m_Listener.Port(); }
    // Blocks until the connection has been served to its end. A second call finds nothing to join
    // and returns the same text.
    std::string Received() {
        if (m_Thread.joinable()) m_Thread.join();
        return m_Received;
    }

private:
    void Serve() {
        const int fd = m_Listener.Accept();
        if (fd < 0) return;
        SSL* ssl = SSL_new(m_Context);
        SSL_set_fd(ssl, fd);
        // A client that rejects the certificate breaks off here, so m_Received stays empty.
        if (SSL_accept(ssl) == 1) {
            char buffer[4096];
            bool welcomed = false;
            for (;;) {
                // One read can bring part of a line or several lines, so the searches below run
                // over all the text gathered so far.
                const int n = SSL_read(ssl, buffer, sizeof(buffer));
                if (n <= 0) break;
                m_Received.append(buffer, size_t(n));
                // The USER line stays in the buffer and would match again after each later read;
                // the flag keeps the welcome to one.
                if (!welcomed && m_Received.find("USER anna\r\n") != std::string::npos) {
                    const char welcome[] = ":tmi.twitch.tv 001 anna :Welcome, GLHF!\r\n";
                    SSL_write(ssl, welcome, int(sizeof(welcome) - 1));
                    welcomed = true;
                }
                // Ending at JOIN lets Received() return while the client still holds its
                // connection open; waiting for the close would block the test there.
                if (m_Received.find("JOIN #anna\r\n") != std::string::npos) break;
            }
        }
        SSL_free(ssl);
        ::close(fd);
    }

    LoopbackListener m_Listener;
    SSL_CTX* m_Context = nullptr;
    std::thread m_Thread;
    std::string m_Received;
};

}  // namespace

TEST(TlsChat, ConnectsOnlyToATrustedServerForTheRightAddress) {
    const struct {
        const char* certIp;
        bool trusted;
        bool connects;
        const char* why;
    } cases[] = {
        {"127.0.0.1", true, true, "trusted certificate for the address"},
        {"127.0.0.1", false, false, "self-signed certificate not trusted"},
        {"127.0.0.2", true, false, "certificate for another address"},
    };
    for (const auto& tc : cases) {
        VekTest::LogCapture log;
        VekTest::TempDir dir;
        TestCertificate cert(tc.certIp);
        const std::string trustFile = dir.Write("trusted.pem", cert.Pem()).string();
        TlsChatServer server(cert);

        TwitchConnection c("anna", "anna", "oauth:tls-secret", "#anna");
        c.SetServer("127.0.0.1", server.Port());
        if (tc.trusted) c.SetTrustFile(trustFile);
        c.SetState(kConnectionConnecting);
        // The handshake is over when Start returns, so its result already tells whether the
        // certificate was accepted, with no tick needed.
        ASSERT_EQ(c.Start(), tc.connects) << tc.why;
        if (tc.connects) {
            // The welcome moves the state to joining. This server does not confirm the JOIN, so
            // the state goes no further.
            EXPECT_TRUE(TickUntil(c, [&c] { return c.GetState() != kConnectionConnecting; })) << tc.why;
            EXPECT_EQ(c.GetState(), kConnectionJoining) << tc.why;
            EXPECT_EQ(server.Received(), "PASS oauth:tls-secret\r\nNICK anna\r\nUSER anna\r\nJOIN #anna\r\n");
        } else {
            EXPECT_TRUE(c.HasConnectFailed()) << tc.why;
            EXPECT_TRUE(log.Contains("TLS handshake with 127.0.0.1 failed")) << tc.why;
            EXPECT_TRUE(log.Contains("Twitch Connect: Failed to connect")) << tc.why;
            EXPECT_TRUE(server.Received().empty()) << "nothing, the token least of all, reaches an unchecked server";
        }
        EXPECT_FALSE(log.Contains("tls-secret"));
    }
}

TEST(TlsChat, PlainServerFailsTheHandshake) {
    VekTest::LogCapture log;
    LoopbackListener listener;
    std::thread server([&listener] {
        VekTest::LoopbackPeer peer(listener.Accept());
        peer.Send("this is no TLS server\r\n");
        peer.ReadUntil("never", 2000);
    });
    // The constructor itself connects and tries the handshake, so the checks below need no
    // waiting.
    TLSSocket socket("127.0.0.1", listener.Port(), false, "");
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(socket.Send("x"), -1);
    EXPECT_EQ(socket.Receive(), "");
    // The lambda holds the listener by reference, so the thread has to end before this scope does.
    server.join();
    EXPECT_TRUE(log.Contains("TLS handshake with 127.0.0.1 failed"));
}
