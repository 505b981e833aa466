#pragma once
// Self-signed certificates for the TLS servers of the tests.

#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace VekTest {

// A self-signed certificate naming one IP address, with its key.
class TestCertificate {
public:
    explicit TestCertificate(const char* ip);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string Pem() const;

    EVP_PKEY* m_Key;
    X509* m_Cert;
};

}  // namespace VekTest
