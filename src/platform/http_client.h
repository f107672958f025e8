#pragma once

#include <QByteArray>
#include <QString>

// One synchronous HTTP GET through libcurl. It blocks the calling thread
// until the reply has arrived or the time-out has passed. Certificates are
// verified for https; no proxy is used; redirects are not followed.

struct HttpGetOptions {
    int timeoutMs = 5000;  // the whole request, connection included
    QString accept;        // the Accept header; none when empty
};

struct HttpReply {
    bool ok = false;   // a reply with a 2xx status arrived
    long status = 0;   // HTTP status, 0 when no reply arrived
    QByteArray body;   // the reply's body (cut at kMaxBodyBytes)
    int curlCode = 0;  // libcurl's result (a CURLcode) when no reply arrived; 0 otherwise
};

inline constexpr qsizetype kMaxHttpBodyBytes = 1024 * 1024;

HttpReply HttpGet(const QString& url, const HttpGetOptions& options = {});
