#pragma once

// A self-signed certificate for 127.0.0.1 and its key, made once for the tests with
// openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -days 36500 ...
// No one trusts it: a browser must refuse the server that shows it.
#include <QByteArray>

namespace orvana::test {

inline const QByteArray kUntrustedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgXrcP4bfiRMsdxUKg
bVhIN/t0octA5GV5m9AQR0cK3hGhRANCAASdZnr3QByK3yUeV5nHQIC/yYcIJsvT
L8jzObhCPVKQ0RgwyAYvoarEFUzWBW3kzCxuuXjmsHwF8cOBNvA1ie35
-----END PRIVATE KEY-----
)";

inline const QByteArray kUntrustedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUVNBoRLLbwghR0o0DUlZH9QtBpukwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMzA0NTc1NFoYDzIxMjYxMTE5
MDQ1NzU0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASdZnr3QByK3yUeV5nHQIC/yYcIJsvTL8jzObhCPVKQ0RgwyAYvoarE
FUzWBW3kzCxuuXjmsHwF8cOBNvA1ie35o2QwYjAdBgNVHQ4EFgQUDBsxGhsYWdnV
CUIjuI28TLrMmfEwHwYDVR0jBBgwFoAUDBsxGhsYWdnVCUIjuI28TLrMmfEwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IHpdBuLSGFdyX5e4Es924jUmSPfkVvnyP7IUhow95HHsAiEApRahV88t91602r/a
fq2u3V0oCH2STBjZHCDivoYIqUQ=
-----END CERTIFICATE-----
)";

} // namespace orvana::test
