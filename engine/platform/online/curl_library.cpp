/*
 * Binds the listed libcurl functions into one shared table, once, and gives access to it.
 */
#include "engine/platform/online/curl_library.h"

#include "engine/platform/online/shared_library.h"

namespace Vek {

namespace {

CurlLibrary g_Curl;

bool Find(void* library) {
    bool found = true;
// The search stands before && found, so the remaining names are still looked up after one is
// missing.
#define VEK_CURL_FIND(name) found = FindFunction(library, #name, g_Curl.m_##name) && found;
    VEK_CURL_FUNCTIONS(VEK_CURL_FIND)
#undef VEK_CURL_FIND
    return found;
}

void Clear() { g_Curl = CurlLibrary{}; }

}  // namespace

const CurlLibrary* OpenCurlLibrary() {
    static const bool loaded = OpenSharedLibrary("libcurl.so.4", "Vek::Internet", &Find, &Clear);
    return loaded ? &g_Curl : nullptr;
}

const CurlLibrary& Curl() { return g_Curl; }

}  // namespace Vek
