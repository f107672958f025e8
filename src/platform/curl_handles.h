#pragma once

#include <curl/curl.h>

#include <memory>

// RAII for libcurl's handles. Every user of libcurl calls InitialiseCurl()
// before its first easy handle.

struct CurlEasyFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyFree>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

// libcurl's global set-up, once per process; safe to call from any thread.
void InitialiseCurl();

// Appends a copy of the text to the list; false (the list unchanged) when
// libcurl could not allocate it.
bool AppendToCurlList(CurlSlist& list, const char* text);
