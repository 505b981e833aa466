#pragma once
// OpenSSL's TLS library, opened when the first TLS connection is made: a
// program that opens none never maps it or its crypto library.

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace Vek {

#define VEK_TLS_FUNCTIONS(X)            \
    X(ERR_clear_error)                  \
    X(ERR_error_string_n)               \
    X(ERR_get_error)                    \
    X(SSL_CTX_ctrl)                     \
    X(SSL_CTX_free)                     \
    X(SSL_CTX_load_verify_locations)    \
    X(SSL_CTX_new)                      \
    X(SSL_CTX_set_default_verify_paths) \
    X(SSL_CTX_set_verify)               \
    X(SSL_connect)                      \
    X(SSL_ctrl)                         \
    X(SSL_free)                         \
    X(SSL_get0_param)                   \
    X(SSL_get_error)                    \
    X(SSL_get_shutdown)                 \
    X(SSL_get_verify_result)            \
    X(SSL_is_init_finished)             \
    X(SSL_new)                          \
    X(SSL_read)                         \
    X(SSL_set1_host)                    \
    X(SSL_set_fd)                       \
    X(SSL_shutdown)                     \
    X(SSL_write)                        \
    X(TLS_client_method)                \
    X(X509_VERIFY_PARAM_set1_ip_asc)    \
    X(X509_verify_cert_error_string)

struct TlsLibrary {
#define VEK_TLS_FIELD(name) decltype(&::name) m_##name = nullptr;
    VEK_TLS_FUNCTIONS(VEK_TLS_FIELD)
#undef VEK_TLS_FIELD
};

// The library's functions, opened on the first call (thread-safe); null,
// logged once, when it or one of its functions cannot be found.
const TlsLibrary* OpenTlsLibrary();

// The functions once OpenTlsLibrary succeeded; only for code that runs after
// it did.
const TlsLibrary& Tls();

}  // namespace Vek
