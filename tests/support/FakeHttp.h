#pragma once

#include "core/platform/http/HttpGet.h"

#include <QList>
#include <QUrl>

namespace pel::test {

// Answers every GET of the program for its lifetime, without a network: each request is recorded
// and gets the answer set last (by default a failure to connect).
class FakeHttp {
public:
    FakeHttp();
    ~FakeHttp();
    FakeHttp(const FakeHttp&) = delete;
    FakeHttp& operator=(const FakeHttp&) = delete;

    // The next requests are answered with the status and body.
    void serve(int status, QByteArray body);
    // The next requests fail as the error says.
    void fail(http::HttpError error = http::HttpError::Network);

    const QList<QUrl>& requests() const { return m_requests; }

private:
    http::HttpResult m_answer;
    QList<QUrl> m_requests;
    http::HttpGetFunction m_previous;
};

}  // namespace pel::test
