#include "output/curl_failure.h"

#include <curl/curl.h>

namespace {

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

}  // namespace

FailureCause CauseOfCurlError(int code, const QString& libraryText) {
    FailureCause cause{ReasonOfCurlError(code), {}};
    if (cause.reason == FailureReason::Other) cause.libraryText = libraryText;
    return cause;
}
