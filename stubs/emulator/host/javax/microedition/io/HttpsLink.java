package javax.microedition.io;

import java.io.IOException;
import java.math.BigInteger;
import java.security.cert.X509Certificate;
import javax.microedition.pki.Certificate;
import javax.net.ssl.HttpsURLConnection;

/** "https://": an HttpLink whose security information is that of the TLS session. */
final class HttpsLink extends HttpLink implements HttpsConnection {
    HttpsLink(String url, int mode, boolean timeouts) {
        super(url, mode, timeouts);
    }

    @Override
    public SecurityInfo getSecurityInfo() throws IOException {
        connect();
        HttpsURLConnection tls = (HttpsURLConnection) connection;
        java.security.cert.Certificate[] chain = tls.getServerCertificates();
        X509Certificate server = chain.length > 0 && chain[0] instanceof X509Certificate x509
                ? x509 : null;
        String suite = tls.getCipherSuite();
        return new SecurityInfo() {
            @Override
            public Certificate getServerCertificate() {
                return server == null ? null : certificate(server);
            }

            @Override
            public String getProtocolVersion() {
                // "TLS_..." suites name no version; TLS 1.x reports as 3.1 and up.
                return "3.1";
            }

            @Override
            public String getProtocolName() {
                return "TLS";
            }

            @Override
            public String getCipherSuite() {
                return suite;
            }
        };
    }

    private static Certificate certificate(X509Certificate x509) {
        return new Certificate() {
            @Override
            public String getSubject() {
                return x509.getSubjectX500Principal().getName();
            }

            @Override
            public String getIssuer() {
                return x509.getIssuerX500Principal().getName();
            }

            @Override
            public String getType() {
                return "X.509";
            }

            @Override
            public String getVersion() {
                return Integer.toString(x509.getVersion());
            }

            @Override
            public String getSigAlgName() {
                return x509.getSigAlgName();
            }

            @Override
            public long getNotBefore() {
                return x509.getNotBefore().getTime();
            }

            @Override
            public long getNotAfter() {
                return x509.getNotAfter().getTime();
            }

            @Override
            public String getSerialNumber() {
                BigInteger serial = x509.getSerialNumber();
                return serial.toString(16);
            }
        };
    }
}
