/*
 * Runs one blocking GET. HttpGet sets up a libcurl handle with its limits, and curl feeds each
 * chunk of the reply to appendBody, which gathers it into the HttpReply that is returned. When
 * appendBody refuses a chunk, the transfer ends with an error, and the body keeps only the chunks
 * that came before it.
 */
#include "platform/http_client.h"

#include "platform/curl_handles.h"

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    // For example, with 1,048,000 bytes already held, a 1,000-byte chunk would reach 1,049,000,
    // which is over 1,048,576, so it is refused.
    if (body->size() + static_cast<qsizetype>(bytes) > kMaxHttpBodyBytes) return 0;  // aborts the transfer
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

}  // namespace

HttpReply HttpGet(const QString& url, const HttpGetOptions& options) {
    HttpReply reply;
    InitialiseCurl();
    CurlEasy curl(curl_easy_init());
    // No handle means nothing was sent: status stays 0 and curlCode says why.
    if (!curl) {
        reply.curlCode = CURLE_FAILED_INIT;
        return reply;
    }

    CurlSlist headers;
    if (!options.accept.isEmpty()) {
        const QByteArray accept = "Accept: " + options.accept.toUtf8();
        AppendToCurlList(headers, accept.constData());
    }

    const QByteArray urlText = url.toUtf8();
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, urlText.constData());
    // Only http and https URLs are fetched; any other scheme fails at perform.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeoutMs));
    // An empty proxy string turns off proxies, including any set in the environment.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");  // cookies accepted, kept in memory
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode result = curl_easy_perform(handle);
    // This is read even on failure, so a reply cut off by the body limit still reports its status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    if (result != CURLE_OK) {
        reply.curlCode = result;
        return reply;
    }
    // Redirects are not followed, so a 3xx status ends here and counts as not ok.
    reply.ok = reply.status >= 200 && reply.status < 300;
    return reply;
}
