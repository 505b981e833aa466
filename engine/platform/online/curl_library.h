#pragma once
// libcurl, opened when the first transfer is made: a program that sends
// nothing never maps the library or the network and crypto stack behind it.

#include <curl/curl.h>

namespace Vek {

#define VEK_CURL_FUNCTIONS(X) \
    X(curl_global_init)       \
    X(curl_global_cleanup)    \
    X(curl_easy_init)         \
    X(curl_easy_setopt)       \
    X(curl_easy_perform)      \
    X(curl_easy_getinfo)      \
    X(curl_easy_cleanup)      \
    X(curl_easy_strerror)     \
    X(curl_slist_append)      \
    X(curl_slist_free_all)    \
    X(curl_mime_init)         \
    X(curl_mime_free)         \
    X(curl_mime_addpart)      \
    X(curl_mime_name)         \
    X(curl_mime_data)         \
    X(curl_mime_filename)

struct CurlLibrary {
#define VEK_CURL_FIELD(name) decltype(&::name) m_##name = nullptr;
    VEK_CURL_FUNCTIONS(VEK_CURL_FIELD)
#undef VEK_CURL_FIELD
};

// The library's functions, opened on the first call (thread-safe); null,
// logged once, when it or one of its functions cannot be found.
const CurlLibrary* OpenCurlLibrary();

// The functions once OpenCurlLibrary succeeded; only for code that runs
// after it did (a handle exists only then).
const CurlLibrary& Curl();

}  // namespace Vek
