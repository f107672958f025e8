// What the user is told of a failure libcurl or libzip reports: a Polish
// reason, or the general Polish text with the code's name; never the
// library's own English words.
#include "output/curl_failure.h"
#include "output/zip_handles.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

namespace {

TEST(LibraryErrorTexts, EveryLibcurlCodeIsToldInPolish) {
    for (int code = CURLE_OK + 1; code < CURL_LAST; ++code) {
        const QString english = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
        const QString text = FailureCauseText(CauseOfCurlError(code));
        SCOPED_TRACE(english.toStdString());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(english, Qt::CaseInsensitive)) << text.toStdString();
    }
    EXPECT_EQ(FailureCauseText(CauseOfCurlError(CURLE_SEND_FAIL_REWIND)),
              QStringLiteral("błąd o kodzie CURLE_SEND_FAIL_REWIND"));
    EXPECT_EQ(CauseOfCurlError(CURLE_COULDNT_RESOLVE_HOST).reason, FailureReason::ServerNotFound);
}

TEST(LibraryErrorTexts, EveryLibzipCodeIsToldInPolish) {
    for (int code = ZIP_ER_OK + 1; code <= ZIP_ER_CANCELLED; ++code) {
        ZipError error;
        zip_error_set(error.get(), code, 0);
        const QString english = QString::fromUtf8(zip_error_strerror(error.get()));
        const QString text = FailureCauseText(CauseOfZipError(error.get()));
        SCOPED_TRACE(english.toStdString());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(english, Qt::CaseInsensitive)) << text.toStdString();
    }
    ZipError internal;
    zip_error_set(internal.get(), ZIP_ER_INTERNAL, 0);
    EXPECT_EQ(FailureCauseText(CauseOfZipError(internal.get())), QStringLiteral("błąd o kodzie ZIP_ER_INTERNAL"));
    // A system error behind it says more than libzip's "Read error".
    ZipError read;
    zip_error_set(read.get(), ZIP_ER_READ, ESTALE);
    EXPECT_EQ(CauseOfZipError(read.get()).reason, FailureReason::StaleNetworkFile);
}

}  // namespace
