/*
 * Sets libcurl up once per process and grows string lists held by their owning pointers.
 */
#include "platform/curl_handles.h"

void InitialiseCurl() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

bool AppendToCurlList(CurlSlist& list, const char* text) {
    curl_slist* head = curl_slist_append(list.get(), text);
    if (!head) return false;
    (void)list.release();
    list.reset(head);
    return true;
}
