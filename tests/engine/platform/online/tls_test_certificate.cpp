/*
 * Creates a P-256 key and a one-hour certificate signed with that same key, which the object owns
 * and can export as PEM text.
 */
#include "tests/engine/platform/online/tls_test_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace VekTest {

TestCertificate::TestCertificate(const char* ip) {
    m_Key = EVP_EC_gen("P-256");
    m_Cert = X509_new();
    // Versions are stored counting from zero, so 2 means version 3, which extensions require.
    X509_set_version(m_Cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(m_Cert), 1);
    // Starts a minute in the past to tolerate small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(m_Cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(m_Cert), 3600);
    X509_set_pubkey(m_Cert, m_Key);
    X509_NAME* name = X509_get_subject_name(m_Cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("chat test"), -1, -1,
                               0);
    X509_set_issuer_name(m_Cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, m_Cert, m_Cert, nullptr, nullptr, 0);
    const std::string san = std::string("IP:") + ip;
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san.c_str());
    X509_add_ext(m_Cert, ext, -1);
    X509_EXTENSION_free(ext);
    // Signing comes last because the signature covers every field set above.
    X509_sign(m_Cert, m_Key, EVP_sha256());
}

TestCertificate::~TestCertificate() {
    X509_free(m_Cert);
    EVP_PKEY_free(m_Key);
}

std::string TestCertificate::Pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, m_Cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    std::string pem(data, size_t(n));
    BIO_free(bio);
    return pem;
}

}  // namespace VekTest
