#include "engine/platform/online/http_internet.h"

#include "engine/core/root/root.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/engine/platform/online/tls_test_certificate.h"
#include "tests/support/test_support.h"

#include <openssl/ssl.h>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Vek;
using VekTest::EventRecorder;
using VekTest::HttpLoopbackServer;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Waits until every transfer has ended; then the main thread may collect the results.
void WaitForTransfers() {
    // 20000 lies well above 5000, the longest finite limit given to SendRequest here, so a
    // transfer's own limit ends first. A failed ASSERT leaves just this helper; the calling test
    // runs on.
    ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));
}

}  // namespace

TEST(HttpInternet, PostsTheFormAndTellsTheObserverOnTheMainThread) {
    VekTest::LogCapture log;
    HttpLoopbackServer server(1);
    RefPtr<EventRecorder> observer(new EventRecorder);
    // Large enough for libcurl to ask for 100-continue unless told not to.
    const std::string big(1100 * 1024, 'x');
    // The fields are listed as v, crashed, big but are expected on the wire as big, crashed, v,
    // since the map sorts its keys. The -1 means no time-out.
    Internet::Get()->SendRequest(server.Url("/form/"), {{"v", "1.00"}, {"crashed", "0"}, {"big", big}}, -1,
                                 observer.Get());

    // Joins the server thread, so the request has been read in full and answered before it is
    // inspected.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    // 17 is the length of "POST /form/ HTTP/", which leaves the protocol version open.
    EXPECT_EQ(r.compare(0, 17, "POST /form/ HTTP/"), 0) << r.substr(0, 40);
    EXPECT_TRUE(Has(r, "User-Agent: agent / 1.0\r\n"));
    EXPECT_FALSE(Has(r, "Expect")) << "the 100-continue handshake is switched off";
    EXPECT_TRUE(Has(r, "name=\"v\"\r\n\r\n1.00\r\n"));
    EXPECT_TRUE(Has(r, "name=\"crashed\"\r\n\r\n0\r\n"));
    EXPECT_TRUE(Has(r, "name=\"big\"\r\n\r\n" + big + "\r\n"));
    // Fields go in the map's order.
    EXPECT_LT(r.find("name=\"big\""), r.find("name=\"crashed\""));
    EXPECT_LT(r.find("name=\"crashed\""), r.find("name=\"v\""));

    WaitForTransfers();
    // The transfer is over at this point, so an empty recorder shows that the result waits for the
    // main thread's update.
    EXPECT_TRUE(observer->m_Records.empty()) << "nothing reaches the observer from the worker";
    VekTest::PumpMainThread();
    // Fatal on a mismatch, because the next checks read m_Records[0].
    ASSERT_EQ(observer->Params(), std::vector<int>{200});
    EXPECT_EQ(observer->m_Records[0].m_Kind, &kRequestFinishedEvent);
    EXPECT_EQ(observer->m_Records[0].m_Thread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("Internet::Request finished with code 200"));
    // A second frame must not deliver the same result again.
    VekTest::PumpMainThread();
    EXPECT_EQ(observer->m_Records.size(), 1u);
}

TEST(HttpInternet, ErrorStatusIsPassedOnAndADestroyedObserverGetsNothing) {
    VekTest::LogCapture log;
    HttpLoopbackServer server(2, 404);
    RefPtr<EventRecorder> kept(new EventRecorder);
    // Taken after `kept` was created, so the count must come back to exactly this value once
    // `dropped` is gone.
    const int alive = EventRecorder::s_Alive;
    EventRecorder* dropped = new EventRecorder;
    dropped->AddRef();
    Internet::Get()->SendRequest(server.Url("/a"), {{"k", "1"}}, 5000, kept.Get());
    Internet::Get()->SendRequest(server.Url("/b"), {{"k", "2"}}, 5000, dropped);
    // Gives up the one reference while its request may still be running. That the object dies here
    // shows that SendRequest holds no owning reference to an observer.
    dropped->Release();
    EXPECT_EQ(EventRecorder::s_Alive, alive);

    // The two transfers may arrive in either order, so just their number is checked.
    EXPECT_EQ(server.Requests().size(), 2u);
    WaitForTransfers();
    VekTest::PumpMainThread();
    EXPECT_EQ(kept->Params(), std::vector<int>{404});
    // Both transfers are logged, also the one whose observer no longer exists.
    EXPECT_EQ(log.Count("Internet::Request finished with code 404"), 2);
    // A 404 is a complete HTTP answer, so for libcurl the transfer succeeded.
    EXPECT_FALSE(log.Contains("curl_easy_perform() failed"));
}

TEST(HttpInternet, FailedTransfersReportStatusZero) {
    VekTest::LogCapture log;
    // A server that accepts (through the backlog) but never answers, and a closed port.
    VekTest::LoopbackListener silent;
    unsigned short closedPort;
    {
        // Lets the system pick a free port and closes it at the end of the block, so that a
        // connect to it is refused.
        VekTest::LoopbackListener closed;
        closedPort = closed.Port();
    }
    RefPtr<EventRecorder> timedOut(new EventRecorder), refused(new EventRecorder);
    // The short limit of 200 ends this transfer soon; the listener's queue completes the connect,
    // but no answer follows.
    Internet::Get()->SendRequest("http://127.0.0.1:" + std::to_string(silent.Port()) + "/", {{"a", "b"}}, 200,
                                 timedOut.Get());
    Internet::Get()->SendRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/", {{"a", "b"}}, 2000,
                                 refused.Get());
    WaitForTransfers();
    VekTest::PumpMainThread();
    // With no HTTP answer there is no status code, so a time-out and a refused connection both
    // arrive as 0.
    EXPECT_EQ(timedOut->Params(), std::vector<int>{0});
    EXPECT_EQ(refused->Params(), std::vector<int>{0});
    EXPECT_EQ(log.Count("curl_easy_perform() failed: "), 2);
    EXPECT_EQ(log.Count("Internet::Request finished with code 0"), 2);
}

TEST(HttpInternet, AbortEndsTransfersWithoutTimeOut) {
    VekTest::LoopbackListener silent;
    RefPtr<EventRecorder> observer(new EventRecorder);
    Internet::Get()->SendRequest("http://127.0.0.1:" + std::to_string(silent.Port()) + "/", {{"a", "b"}}, -1,
                                 observer.Get());
    EXPECT_FALSE(Internet::Get()->WaitForHandles(100)) << "no time-out: the transfer waits";
    // With a limit of -1 and a silent server, nothing but the abort ends this transfer. The
    // observer still gets one event, with status 0.
    Internet::Get()->AbortAll();
    WaitForTransfers();
    EXPECT_EQ(Internet::Get()->GetHandleCount(), 0u);
    VekTest::PumpMainThread();
    EXPECT_EQ(observer->Params(), std::vector<int>{0});
}

TEST(HttpInternet, HandlesPostFilesAndBuffers) {
    // The two requests are made one after the other, each joined before the next, so r[0] is the
    // form and r[1] the upload.
    HttpLoopbackServer server(2);
    ConnectionHandle* form = Internet::Get()->CreateHandle();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->PostForm({{"submit", "yes"}}, {{"log.txt", "line 1\n"}}, server.Url("/files"), 5000));
    form->Join();
    // The result code tells how the transfer went, with 0 for success; the HTTP status is kept
    // apart from it.
    EXPECT_EQ(form->GetResultCode(), 0);
    EXPECT_EQ(form->GetStatusCode(), 200);
    EXPECT_TRUE(Has(form->GetResponse(), "HTTP/1.1 200")) << "headers come ahead of the body";
    // The server's body is the two characters "ok", so they must end the response.
    EXPECT_EQ(form->GetResponse().substr(form->GetResponse().size() - 2), "ok");
    delete form;

    ConnectionHandle* upload = Internet::Get()->CreateHandle();
    // The zero in the middle shows that the upload goes by the given size and does not stop at the
    // first zero byte.
    const char bytes[] = {'P', 'K', 0, 1, 2};
    ASSERT_TRUE(upload->PostBuffer(bytes, sizeof(bytes), "Send it", server.Url("/upload")));
    upload->Join();
    EXPECT_EQ(upload->GetResultCode(), 0);
    EXPECT_TRUE(upload->GetResponse().empty()) << "the upload drops the answer";
    delete upload;

    const std::vector<std::string> r = server.Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(Has(r[0], "name=\"submit\"\r\n\r\nyes\r\n"));
    EXPECT_TRUE(Has(r[0], "name=\"file[]\"; filename=\"log.txt\""));
    EXPECT_TRUE(Has(r[0], "\r\n\r\nline 1\n\r\n"));
    EXPECT_TRUE(Has(r[1], "name=\"file\"; filename=\"data.cfd\""));
    // The length 11 is needed because the text holds a zero: 4 for the blank line, 5 for the data,
    // 2 for the line end.
    EXPECT_TRUE(Has(r[1], std::string("\r\n\r\nPK\0\1\2\r\n", 11)));
    EXPECT_TRUE(Has(r[1], "name=\"submit\"\r\n\r\nSend it\r\n"));
    EXPECT_FALSE(Has(r[1], "User-Agent: agent"));
    EXPECT_EQ(Internet::Get()->GetHandleCount(), 0u);
}

TEST(HttpInternet, WithoutAnAddressNothingIsSent) {
    VekTest::LogCapture log;
    RefPtr<EventRecorder> observer(new EventRecorder);
    // No transfer is started, so there is nothing to wait for before the pump.
    Internet::Get()->SendRequest("", {{"a", "b"}}, -1, observer.Get());
    EXPECT_EQ(Internet::Get()->GetHandleCount(), 0u);
    VekTest::PumpMainThread();
    EXPECT_TRUE(observer->m_Records.empty());
    EXPECT_TRUE(log.Contains("no address set, nothing sent"));
}

TEST(HttpInternet, HttpsRefusesAnUntrustedServer) {
    VekTest::LogCapture log;
    VekTest::TestCertificate cert("127.0.0.1");
    VekTest::LoopbackListener listener;
    // Starts as true so that the test fails if the thread returns early without having seen a
    // connection.
    bool handshakeDone = true;
    std::thread server([&] {
        const int fd = listener.Accept();
        if (fd < 0) return;
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, cert.m_Cert);
        SSL_CTX_use_PrivateKey(ctx, cert.m_Key);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        // SSL_accept returns 1 just for a completed handshake; a client that rejects the
        // certificate breaks it off.
        handshakeDone = SSL_accept(ssl) == 1;
        SSL_free(ssl);
        SSL_CTX_free(ctx);
        ::close(fd);
    });
    RefPtr<EventRecorder> observer(new EventRecorder);
    Internet::Get()->SendRequest("https://127.0.0.1:" + std::to_string(listener.Port()) + "/", {{"a", "b"}}, 5000,
                                 observer.Get());
    // The join must come before handshakeDone is read, as the server thread writes it without a
    // lock.
    server.join();
    WaitForTransfers();
    VekTest::PumpMainThread();
    EXPECT_FALSE(handshakeDone) << "the client checks the certificate";
    EXPECT_EQ(observer->Params(), std::vector<int>{0});
    EXPECT_TRUE(log.Contains("curl_easy_perform() failed: "));
}
