#include "engine/platform/online/tls_library.h"

#include "engine/platform/online/shared_library.h"

namespace Vek {

namespace {

TlsLibrary g_Tls;

// The crypto library comes with the TLS library; lookups in its handle reach it too.
bool Find(void* library) {
    bool found = true;
#define VEK_TLS_FIND(name) found = FindFunction(library, #name, g_Tls.m_##name) && found;
    VEK_TLS_FUNCTIONS(VEK_TLS_FIND)
#undef VEK_TLS_FIND
    return found;
}

void Clear() { g_Tls = TlsLibrary{}; }

}  // namespace

const TlsLibrary* OpenTlsLibrary() {
    static const bool loaded = OpenSharedLibrary("libssl.so.3", "Vek::TLSSocket", &Find, &Clear);
    return loaded ? &g_Tls : nullptr;
}

const TlsLibrary& Tls() { return g_Tls; }

}  // namespace Vek
