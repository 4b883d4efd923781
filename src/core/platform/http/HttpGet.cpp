/*
 * Runs a GET synchronously on top of Qt's asynchronous network classes. get() passes the call to
 * the function held in installed(), or to httpGet when that slot is empty; setHttpGetFunction
 * swaps the slot. httpGet checks the address and the application object, starts the request, runs
 * a local event loop until the reply finishes, then sorts the outcome into one HttpResult.
 * webAddress applies the same scheme and host checks to text and sends nothing.
 */
#include "core/platform/http/HttpGet.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace pel::http {

namespace {

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

HttpResult failure(HttpError error, const QString& text, int status = 0) {
    HttpResult result;
    result.error = error;
    result.status = status;
    result.errorText = text;
    return result;
}

HttpGetFunction& installed() {
    static HttpGetFunction function;
    return function;
}

}  // namespace

HttpResult httpGet(const QUrl& url, const HttpOptions& options) {
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return failure(HttpError::Network, QStringLiteral("not an http(s) address: ") + url.toString());
    if (!QCoreApplication::instance())
        return failure(HttpError::NoEventLoop, QStringLiteral("no application object"));

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(options.timeoutMs);

    QNetworkReply* reply = manager.get(request);
    bool tooLarge = false;
    // The announced length and the bytes received so far are both held against the cap, so an
    // oversized body is dropped as soon as it shows, never read whole into memory.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, so only received counts then. The flag is set
        // before abort() because abort() emits finished at once, and it later tells this cancel
        // from a time-out.
        if (!tooLarge && (received > options.maxBytes || total > options.maxBytes)) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // quit() on a loop that is not running is lost, so entering exec() after the reply has
    // finished would wait forever.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Without a response the attribute is an invalid QVariant, and toInt() gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    HttpResult result;
    if (tooLarge) {
        result = failure(HttpError::TooLarge, QStringLiteral("body larger than %1 bytes").arg(options.maxBytes), status);
    } else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        // The transfer time-out ends the reply as cancelled.
        result = failure(HttpError::TimedOut, reply->errorString());
    } else if (status != 0) {
        // An answer, successful or not (a 404 is an answer with its own error code).
        result.error = HttpError::None;
        result.status = status;
        // ok() reads the error and status just set: a 404 leaves with error None, status 404 and
        // an empty body.
        if (result.ok()) {
            result.body = reply->readAll();
            if (result.body.size() > options.maxBytes)
                result = failure(HttpError::TooLarge, QStringLiteral("body larger than %1 bytes").arg(options.maxBytes), status);
        }
    } else {
        result = failure(HttpError::Network, reply->errorString());
    }
    delete reply;
    return result;
}

QUrl webAddress(const QString& text) {
    // A bare "example.com/v.txt" parses as a relative path, so it comes back as an empty QUrl.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !isWebScheme(url) || url.host().isEmpty())
        return QUrl();
    return url;
}

HttpGetFunction setHttpGetFunction(HttpGetFunction function) {
    // A moved-from std::function is in an unspecified state until the next line assigns it.
    // Installing an empty function brings httpGet back.
    HttpGetFunction previous = std::move(installed());
    installed() = std::move(function);
    return previous;
}

HttpResult get(const QUrl& url, const HttpOptions& options) {
    const HttpGetFunction& function = installed();
    return function ? function(url, options) : httpGet(url, options);
}

}  // namespace pel::http
