package javax.microedition.io;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * "http://" and "https://" over the JDK's HttpURLConnection. A connection starts in Setup, where
 * the request method and properties may be set and the request body is written; the first call
 * that needs the response sends the request and moves it to Connected, after which the request
 * can no longer change; close moves it to Closed, where only the name's parts may still be read.
 * The body is sent whole with its length. Redirections are handed to the game as they come, as
 * a phone's network does.
 */
class HttpLink extends StreamLink implements HttpConnection {
    private final String url;
    private final URI uri;
    private final boolean timeouts;
    private String method = GET;
    // Request properties by lower-case key, each with the key as the game gave it.
    private final Map<String, String[]> properties = new LinkedHashMap<>();
    private ByteArrayOutputStream body;
    HttpURLConnection connection;
    private List<String[]> headers;

    HttpLink(String url, int mode, boolean timeouts) {
        super(mode);
        this.url = url;
        this.timeouts = timeouts;
        try {
            uri = new URI(url);
        } catch (URISyntaxException e) {
            throw new IllegalArgumentException("malformed URL: " + url);
        }
        if (uri.getHost() == null || uri.getHost().isEmpty()) {
            throw new IllegalArgumentException("no host in " + url);
        }
    }

    // --- the name's parts, readable in every state

    @Override
    public String getURL() {
        return url;
    }

    @Override
    public String getProtocol() {
        return uri.getScheme().toLowerCase(Locale.ROOT);
    }

    @Override
    public String getHost() {
        return uri.getHost();
    }

    @Override
    public String getFile() {
        String path = uri.getRawPath();
        return path == null || path.isEmpty() ? null : path;
    }

    @Override
    public String getRef() {
        return uri.getRawFragment();
    }

    @Override
    public String getQuery() {
        return uri.getRawQuery();
    }

    @Override
    public int getPort() {
        if (uri.getPort() >= 0) return uri.getPort();
        return getProtocol().equals("https") ? 443 : 80;
    }

    // --- the request, in Setup

    @Override
    public synchronized String getRequestMethod() {
        return method;
    }

    @Override
    public synchronized void setRequestMethod(String method) throws IOException {
        checkSetup();
        if (!GET.equals(method) && !POST.equals(method) && !HEAD.equals(method)) {
            throw new IOException("not an HTTP method here: " + method);
        }
        this.method = method;
    }

    @Override
    public synchronized String getRequestProperty(String key) {
        String[] entry = key == null ? null : properties.get(key.toLowerCase(Locale.ROOT));
        return entry == null ? null : entry[1];
    }

    @Override
    public synchronized void setRequestProperty(String key, String value) throws IOException {
        checkSetup();
        if (key == null) throw new NullPointerException("no request property key");
        properties.put(key.toLowerCase(Locale.ROOT), new String[] {key, value});
    }

    @Override
    synchronized OutputStream output() throws IOException {
        checkSetup();
        body = new ByteArrayOutputStream();
        return new OutputStream() {
            @Override
            public void write(int b) throws IOException {
                write(new byte[] {(byte) b}, 0, 1);
            }

            @Override
            public void write(byte[] b, int off, int len) throws IOException {
                synchronized (HttpLink.this) {
                    if (connection != null) {
                        throw new IOException("the request has been sent");
                    }
                    body.write(b, off, len);
                }
            }
        };
    }

    private void checkSetup() throws IOException {
        checkOpen();
        if (connection != null) throw new IOException("the request has been sent");
    }

    // --- the response, in Connected

    /** Sends the request unless it was sent already. */
    synchronized void connect() throws IOException {
        checkOpen();
        send();
    }

    private synchronized void send() throws IOException {
        if (connection != null) return;
        URL target;
        try {
            target = new URI(uri.getScheme(), uri.getRawAuthority(), null, null, null).toURL();
            target = new URL(target, uri.getRawPath() == null || uri.getRawPath().isEmpty() ? "/"
                    : uri.getRawPath() + (uri.getRawQuery() == null ? "" : "?" + uri.getRawQuery()));
        } catch (URISyntaxException | IllegalArgumentException e) {
            throw new IOException("malformed URL: " + url);
        }
        HttpURLConnection c = (HttpURLConnection) target.openConnection();
        c.setInstanceFollowRedirects(false);
        c.setUseCaches(false);
        if (timeouts) {
            c.setConnectTimeout(JdkPlatformBridge.TIMEOUT_MS);
            c.setReadTimeout(JdkPlatformBridge.TIMEOUT_MS);
        }
        c.setRequestMethod(method);
        for (String[] entry : properties.values()) c.setRequestProperty(entry[0], entry[1]);
        if (body != null && !method.equals(HEAD) && (body.size() > 0 || method.equals(POST))) {
            c.setDoOutput(true);
            c.setFixedLengthStreamingMode(body.size());
            try (OutputStream out = c.getOutputStream()) {
                body.writeTo(out);
            }
        }
        c.getResponseCode();
        connection = c;
        headers = new ArrayList<>();
        for (int i = 0; ; i++) {
            String value = c.getHeaderField(i);
            if (value == null) break;
            String key = c.getHeaderFieldKey(i);
            if (key != null) headers.add(new String[] {key, value});
        }
    }

    @Override
    synchronized InputStream input() throws IOException {
        send();
        if (method.equals(HEAD)) return new ByteArrayInputStream(new byte[0]);
        try {
            return connection.getInputStream();
        } catch (IOException e) {
            InputStream error = connection.getErrorStream();
            if (error == null) {
                if (connection.getResponseCode() >= 400) {
                    return new ByteArrayInputStream(new byte[0]);
                }
                throw e;
            }
            return error;
        }
    }

    @Override
    public int getResponseCode() throws IOException {
        connect();
        return connection.getResponseCode();
    }

    @Override
    public String getResponseMessage() throws IOException {
        connect();
        return connection.getResponseMessage();
    }

    @Override
    public long getExpiration() throws IOException {
        return getHeaderFieldDate("expires", 0);
    }

    @Override
    public long getDate() throws IOException {
        return getHeaderFieldDate("date", 0);
    }

    @Override
    public long getLastModified() throws IOException {
        return getHeaderFieldDate("last-modified", 0);
    }

    @Override
    public synchronized String getHeaderField(String name) throws IOException {
        connect();
        if (name == null) return null;
        String found = null;
        for (String[] header : headers) {
            if (header[0].equalsIgnoreCase(name)) found = header[1];
        }
        return found;
    }

    @Override
    public int getHeaderFieldInt(String name, int def) throws IOException {
        String value = getHeaderField(name);
        try {
            return value == null ? def : Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            return def;
        }
    }

    @Override
    public long getHeaderFieldDate(String name, long def) throws IOException {
        connect();
        return getHeaderField(name) == null ? def : connection.getHeaderFieldDate(name, def);
    }

    @Override
    public synchronized String getHeaderField(int n) throws IOException {
        connect();
        return n >= 0 && n < headers.size() ? headers.get(n)[1] : null;
    }

    @Override
    public synchronized String getHeaderFieldKey(int n) throws IOException {
        connect();
        return n >= 0 && n < headers.size() ? headers.get(n)[0] : null;
    }

    @Override
    public String getType() {
        return headerOrNull("content-type");
    }

    @Override
    public String getEncoding() {
        return headerOrNull("content-encoding");
    }

    @Override
    public long getLength() {
        String value = headerOrNull("content-length");
        try {
            return value == null ? -1 : Long.parseLong(value.trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    // ContentConnection's getters declare no IOException: a request that cannot be sent, or a
    // connection that is closed, leaves the answer unknown.
    private String headerOrNull(String name) {
        try {
            return getHeaderField(name);
        } catch (IOException e) {
            return null;
        }
    }

    // A request written and left without reading its answer is still sent, once the game has
    // closed both the stream and the connection.
    @Override
    synchronized void release() throws IOException {
        if (connection == null && body != null) {
            send();
        }
        if (connection != null) connection.disconnect();
    }
}
