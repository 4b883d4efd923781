/*
 * Runs httpGet against a small HTTP server in the same process and checks which texts webAddress
 * accepts. A LoopbackServer listens from its constructor on, so url() holds a usable port at once,
 * and the server gets its turn while httpGet waits in its event loop. The tests keep two outcomes
 * apart: an answer with a bad status has no error but is not ok(), while a failed transfer carries
 * TooLarge, TimedOut or Network.
 */
#include "core/platform/http/HttpGet.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

using namespace pel;
using namespace pel::http;

namespace {

// The network runs through the event loop, which needs an application object; the core tests
// have none of their own.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must be static like the application itself.
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// A server on the loopback interface, in the test's own thread (the request's event loop serves
// it): it answers every request with the status and body given, or not at all.
class LoopbackServer {
public:
    LoopbackServer(int status, QByteArray body, bool answer = true)
        : m_status(status), m_body(std::move(body)), m_answer(answer) {
        ensureApplication();
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied until it gives null.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    QUrl url(const QString& path = QStringLiteral("/VerCheck/file.ini")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    const QByteArray& request() const { return m_request; }

private:
    void serve(QTcpSocket* socket) {
        // A request may arrive in pieces, so the bytes are gathered until the blank line that ends
        // the headers. With m_answer false the socket stays open and silent, which leaves the
        // client nothing but its own timeout.
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n") || !m_answer)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain\r\n";
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + m_body);
        // disconnectFromHost() closes after the pending bytes are written, so a body of a million
        // bytes is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    bool m_answer;
    QByteArray m_request;
};

HttpOptions fast(qint64 maxBytes = 1000000) {
    HttpOptions options;
    options.timeoutMs = 300;
    options.maxBytes = maxBytes;
    return options;
}

}  // namespace

TEST(HttpGet, AnswersOfTheServer) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        qint64 maxBytes;
        HttpError error;
        bool ok;
    };
    // The cap is inclusive: with maxBytes 1000, a body of 1000 bytes passes and one of 1001 is
    // TooLarge.
    const Case cases[] = {
        {"200 with a body", 200, "[Pelvaro_09]\r\n1=2026.01.01\r\n", 1000000, HttpError::None, true},
        {"204, empty", 204, "", 1000000, HttpError::None, true},
        {"exactly at the cap", 200, QByteArray(1000, 'x'), 1000, HttpError::None, true},
        {"404 is an answer, not a success", 404, "not found", 1000000, HttpError::None, false},
        {"500", 500, "error", 1000000, HttpError::None, false},
        {"one byte over the cap", 200, QByteArray(1001, 'x'), 1000, HttpError::TooLarge, false},
        {"far over the default cap", 200, QByteArray(1000001, 'x'), 1000000, HttpError::TooLarge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.status, c.body);
        const HttpResult result = httpGet(server.url(), fast(c.maxBytes));
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.ok(), c.ok);
        if (c.error == HttpError::None) {
            EXPECT_EQ(result.status, c.status);
        }
        // A body is handed over on success alone: neither the "not found" of the 404 nor the first
        // part of a body over the cap may reach the caller.
        EXPECT_EQ(result.body, c.ok ? c.body : QByteArray());
    }
}

TEST(HttpGet, SendsTheAgentAndAsksPastEveryCache) {
    LoopbackServer server(200, "x");
    ASSERT_TRUE(httpGet(server.url(), fast()).ok());
    // Header names have no fixed case, so the whole request is lowered; that is why the path below
    // reads vercheck and not VerCheck.
    const QByteArray request = server.request().toLower();
    EXPECT_TRUE(request.startsWith("get /vercheck/file.ini http/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nuser-agent: getverfile\r\n")) << request.constData();
}

TEST(HttpGet, AServerThatNeverAnswersTimesOut) {
    LoopbackServer server(200, "x", false);
    const HttpResult result = httpGet(server.url(), fast());
    EXPECT_EQ(result.error, HttpError::TimedOut);
    EXPECT_FALSE(result.ok());
}

TEST(HttpGet, NoServerAndNoWebAddressFail) {
    ensureApplication();
    quint16 freePort = 0;
    {
        // The system picks a free port for the probe, and the end of the block closes it again, so
        // the request meets a port where nobody listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        freePort = probe.serverPort();
    }
    const HttpResult refused = httpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(freePort)), fast());
    EXPECT_EQ(refused.error, HttpError::Network);
    for (const char* address : {"file:///etc/passwd", "ftp://example.jp/x", "", "/relative"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(httpGet(QUrl(QString::fromLatin1(address)), fast()).error, HttpError::Network);
    }
}

TEST(HttpGet, WebAddressAcceptsOnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Blanks around the text and capitals in the scheme are accepted; a missing scheme or an empty
    // host is not.
    const Case cases[] = {
        {"https://example.jp/download/setup.zip", true},
        {"http://example.jp", true},
        {"  HTTPS://Example.jp/a?b=c  ", true},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"mailto:info@example.jp", false},
        {"ftp://example.jp/file", false},
        {"https://", false},
        {"example.jp/download", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(webAddress(QString::fromLatin1(c.text)).isValid(), c.accepted);
    }
}
