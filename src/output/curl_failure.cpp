/*
 * Turns a libcurl result code into a FailureCause. CauseOfCurlError asks ReasonOfCurlError for the
 * reason. Only when no reason fits (Other) does it look up the code's printable name with
 * CurlCodeName and keep it in the cause. For every other reason, including None for CURLE_OK, the
 * code text stays empty. Both helpers are pure lookups with no shared state, so they can be called
 * from anywhere in any order.
 */
#include "output/curl_failure.h"

#include <curl/curl.h>

#include <utility>

namespace {

// Several codes share one reason by falling through grouped cases. A value listed twice, such as
// an alias of another code, would not compile, so each numeric value appears once. Any code not
// named here, including negative or future ones, falls to Other.
FailureReason ReasonOfCurlError(int code) {
    switch (code) {
        case CURLE_OK:
            return FailureReason::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return FailureReason::ServerNotFound;
        case CURLE_COULDNT_CONNECT:
            return FailureReason::ConnectionRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return FailureReason::TimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:  // also CURLE_SSL_CACERT
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return FailureReason::CertificateNotTrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CLIENTCERT:
            return FailureReason::EncryptionFailed;
        case CURLE_USE_SSL_FAILED:
            return FailureReason::EncryptionNotOffered;
        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
            return FailureReason::LoginRefused;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2_STREAM:
            return FailureReason::ConnectionLost;
        case CURLE_OUT_OF_MEMORY:
            return FailureReason::OutOfMemory;
        default:
            return FailureReason::Other;
    }
}

// The code's name as libcurl's header spells it.
QString CurlCodeName(int code) {
// The macro stringizes its argument, so each entry pairs a code's value with the exact token
// written, and the table can't drift from the spelling in the header.
#define NAMED(name) std::pair<int, const char*>(name, #name)
    static const std::pair<int, const char*> kNames[] = {
        NAMED(CURLE_UNSUPPORTED_PROTOCOL),
        NAMED(CURLE_FAILED_INIT),
        NAMED(CURLE_URL_MALFORMAT),
        NAMED(CURLE_NOT_BUILT_IN),
        NAMED(CURLE_COULDNT_RESOLVE_PROXY),
        NAMED(CURLE_COULDNT_RESOLVE_HOST),
        NAMED(CURLE_COULDNT_CONNECT),
        NAMED(CURLE_WEIRD_SERVER_REPLY),
        NAMED(CURLE_REMOTE_ACCESS_DENIED),
        NAMED(CURLE_FTP_ACCEPT_FAILED),
        NAMED(CURLE_FTP_WEIRD_PASS_REPLY),
        NAMED(CURLE_FTP_ACCEPT_TIMEOUT),
        NAMED(CURLE_FTP_WEIRD_PASV_REPLY),
        NAMED(CURLE_FTP_WEIRD_227_FORMAT),
        NAMED(CURLE_FTP_CANT_GET_HOST),
        NAMED(CURLE_HTTP2),
        NAMED(CURLE_FTP_COULDNT_SET_TYPE),
        NAMED(CURLE_PARTIAL_FILE),
        NAMED(CURLE_FTP_COULDNT_RETR_FILE),
        NAMED(CURLE_QUOTE_ERROR),
        NAMED(CURLE_HTTP_RETURNED_ERROR),
        NAMED(CURLE_WRITE_ERROR),
        NAMED(CURLE_UPLOAD_FAILED),
        NAMED(CURLE_READ_ERROR),
        NAMED(CURLE_OUT_OF_MEMORY),
        NAMED(CURLE_OPERATION_TIMEDOUT),
        NAMED(CURLE_FTP_PORT_FAILED),
        NAMED(CURLE_FTP_COULDNT_USE_REST),
        NAMED(CURLE_RANGE_ERROR),
        NAMED(CURLE_HTTP_POST_ERROR),
        NAMED(CURLE_SSL_CONNECT_ERROR),
        NAMED(CURLE_BAD_DOWNLOAD_RESUME),
        NAMED(CURLE_FILE_COULDNT_READ_FILE),
        NAMED(CURLE_LDAP_CANNOT_BIND),
        NAMED(CURLE_LDAP_SEARCH_FAILED),
        NAMED(CURLE_FUNCTION_NOT_FOUND),
        NAMED(CURLE_ABORTED_BY_CALLBACK),
        NAMED(CURLE_BAD_FUNCTION_ARGUMENT),
        NAMED(CURLE_INTERFACE_FAILED),
        NAMED(CURLE_TOO_MANY_REDIRECTS),
        NAMED(CURLE_UNKNOWN_OPTION),
        NAMED(CURLE_SETOPT_OPTION_SYNTAX),
        NAMED(CURLE_GOT_NOTHING),
        NAMED(CURLE_SSL_ENGINE_NOTFOUND),
        NAMED(CURLE_SSL_ENGINE_SETFAILED),
        NAMED(CURLE_SEND_ERROR),
        NAMED(CURLE_RECV_ERROR),
        NAMED(CURLE_SSL_CERTPROBLEM),
        NAMED(CURLE_SSL_CIPHER),
        NAMED(CURLE_PEER_FAILED_VERIFICATION),
        NAMED(CURLE_BAD_CONTENT_ENCODING),
        NAMED(CURLE_FILESIZE_EXCEEDED),
        NAMED(CURLE_USE_SSL_FAILED),
        NAMED(CURLE_SEND_FAIL_REWIND),
        NAMED(CURLE_SSL_ENGINE_INITFAILED),
        NAMED(CURLE_LOGIN_DENIED),
        NAMED(CURLE_TFTP_NOTFOUND),
        NAMED(CURLE_TFTP_PERM),
        NAMED(CURLE_REMOTE_DISK_FULL),
        NAMED(CURLE_TFTP_ILLEGAL),
        NAMED(CURLE_TFTP_UNKNOWNID),
        NAMED(CURLE_REMOTE_FILE_EXISTS),
        NAMED(CURLE_TFTP_NOSUCHUSER),
        NAMED(CURLE_SSL_CACERT_BADFILE),
        NAMED(CURLE_REMOTE_FILE_NOT_FOUND),
        NAMED(CURLE_SSH),
        NAMED(CURLE_SSL_SHUTDOWN_FAILED),
        NAMED(CURLE_AGAIN),
        NAMED(CURLE_SSL_CRL_BADFILE),
        NAMED(CURLE_SSL_ISSUER_ERROR),
        NAMED(CURLE_FTP_PRET_FAILED),
        NAMED(CURLE_RTSP_CSEQ_ERROR),
        NAMED(CURLE_RTSP_SESSION_ERROR),
        NAMED(CURLE_FTP_BAD_FILE_LIST),
        NAMED(CURLE_CHUNK_FAILED),
        NAMED(CURLE_NO_CONNECTION_AVAILABLE),
        NAMED(CURLE_SSL_PINNEDPUBKEYNOTMATCH),
        NAMED(CURLE_SSL_INVALIDCERTSTATUS),
        NAMED(CURLE_HTTP2_STREAM),
        NAMED(CURLE_RECURSIVE_API_CALL),
        NAMED(CURLE_AUTH_ERROR),
        NAMED(CURLE_HTTP3),
        NAMED(CURLE_QUIC_CONNECT_ERROR),
        NAMED(CURLE_PROXY),
        NAMED(CURLE_SSL_CLIENTCERT),
        NAMED(CURLE_UNRECOVERABLE_POLL),
    };
#undef NAMED
    // Linear search over the table, with the first entry holding the value winning. An alias that
    // shares a value with a listed code is therefore reported under the listed name.
    for (const auto& [value, name] : kNames)
        if (value == code) return QString::fromLatin1(name);
    // A value absent from the table still gets a readable name; for example, -1 gives "CURLcode
    // -1".
    return QStringLiteral("CURLcode %1").arg(code);
}

}  // namespace

// The code name is computed only for Other, because the other reasons are told to the user by
// their reason alone.
FailureCause CauseOfCurlError(int code) {
    // The cause's code text starts empty and stays so unless the reason is Other.
    FailureCause cause{ReasonOfCurlError(code), {}};
    if (cause.reason == FailureReason::Other) cause.code = CurlCodeName(code);
    return cause;
}
