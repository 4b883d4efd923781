/*
 * Puts a function of its own in place of the program's HTTP GET, which notes the URL and returns
 * the stored answer; the destructor puts the previous function back.
 */
#include "support/FakeHttp.h"

namespace pel::test {

FakeHttp::FakeHttp() {
    fail();
    m_previous = http::setHttpGetFunction([this](const QUrl& url, const http::HttpOptions&) {
        m_requests << url;
        return m_answer;
    });
}

FakeHttp::~FakeHttp() {
    http::setHttpGetFunction(std::move(m_previous));
}

void FakeHttp::serve(int status, QByteArray body) {
    m_answer = http::HttpResult();
    m_answer.error = http::HttpError::None;
    m_answer.status = status;
    // The body stays empty unless the result counts as ok.
    if (m_answer.ok())
        m_answer.body = std::move(body);
}

void FakeHttp::fail(http::HttpError error) {
    m_answer = http::HttpResult();
    m_answer.error = error;
}

}  // namespace pel::test
