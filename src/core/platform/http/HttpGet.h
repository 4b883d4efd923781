#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace pel::http {

// One GET request, waited for: the program fetches small files (the newest-version information)
// and nothing else, so the call blocks the calling thread's event loop until the answer, a failure
// or the time-out, and gives back the whole body.
//
// The request goes straight to the server (no proxy), never from or into a cache, with the agent
// name of the options. Redirects are followed only when they are not less safe (never from https
// to http). A body larger than the cap is a failure, not a truncated success: a cut file would be
// stored as if it were whole. Needs a QCoreApplication (the network works through the event loop);
// without one the request fails at once.

struct HttpOptions {
    // Milliseconds without progress (connecting included) after which the request is dropped.
    int timeoutMs = 10000;
    // The largest body accepted, in bytes.
    qint64 maxBytes = 1000000;
    QByteArray userAgent = "GetVerFile";
};

enum class HttpError {
    None,        // an answer came; see its status
    Network,     // no connection, refused, TLS or protocol failure
    TimedOut,    // no progress within timeoutMs
    TooLarge,    // the body (or its announced length) exceeds maxBytes
    NoEventLoop  // no QCoreApplication to run the request
};

struct HttpResult {
    HttpError error = HttpError::Network;
    int status = 0;      // the HTTP status when an answer came, else 0
    QByteArray body;     // empty unless ok()
    QString errorText;   // what went wrong, for logs; empty when ok()

    // An answer with a status of 200 to 299 and a complete body within the cap.
    bool ok() const { return error == HttpError::None && status >= 200 && status <= 299; }
};

// Fetches the address (http or https; any other scheme fails as Network without a request).
HttpResult httpGet(const QUrl& url, const HttpOptions& options = HttpOptions());

// The address when the text is an absolute http or https address with a host; an empty (invalid)
// QUrl for anything else, so that no text from outside opens a file, runs a program or reaches
// another protocol.
QUrl webAddress(const QString& text);

// Every GET of the program goes through the function installed here, httpGet when none is; tests
// install their own to answer without a network. Answers the function installed before.
using HttpGetFunction = std::function<HttpResult(const QUrl&, const HttpOptions&)>;
HttpGetFunction setHttpGetFunction(HttpGetFunction function);
// The GET through the installed function.
HttpResult get(const QUrl& url, const HttpOptions& options = HttpOptions());

}  // namespace pel::http
