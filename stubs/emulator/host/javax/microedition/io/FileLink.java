package javax.microedition.io;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.URLConnection;
import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * "file://" names a file in the sandbox, the directory named by the system property
 * kvtools.files (default "files" in the working directory): "file:///a/b.txt",
 * "file://localhost/a/b.txt" and "file://a/b.txt" are all the sandbox's a/b.txt, with %XX
 * escapes decoded. A name that leads out of the sandbox, by ".." or through a link, is refused
 * with SecurityException. Writing replaces the file and makes its directories.
 */
final class FileLink extends StreamLink implements ContentConnection {
    private final Path file;

    FileLink(String name, int mode) throws IOException {
        super(mode);
        file = resolve(name);
        if (mode == Connector.READ && !Files.isRegularFile(file)) {
            throw new ConnectionNotFoundException("no such file: " + name);
        }
    }

    private static Path resolve(String name) {
        String path = name.substring("file://".length());
        if (path.startsWith("localhost/")) path = path.substring("localhost".length());
        while (path.startsWith("/")) path = path.substring(1);
        try {
            path = URLDecoder.decode(path.replace("+", "%2B"), StandardCharsets.UTF_8);
        } catch (IllegalArgumentException e) {
            throw new IllegalArgumentException("malformed file name: " + name);
        }
        Path sandbox = Paths.get(System.getProperty("kvtools.files", "files")).toAbsolutePath()
                .normalize();
        Path file;
        try {
            file = sandbox.resolve(path).normalize();
        } catch (java.nio.file.InvalidPathException e) {
            throw new IllegalArgumentException("malformed file name: " + name);
        }
        if (!file.startsWith(sandbox) || file.equals(sandbox)) {
            throw new SecurityException("outside the file sandbox: " + name);
        }
        // A link inside the sandbox may still point out of it.
        try {
            Path real = sandbox.toRealPath();
            for (Path p = file; p != null && p.startsWith(sandbox); p = p.getParent()) {
                if (Files.exists(p, LinkOption.NOFOLLOW_LINKS)) {
                    if (!p.toRealPath().startsWith(real)) {
                        throw new SecurityException("outside the file sandbox: " + name);
                    }
                    break;
                }
            }
        } catch (IOException noSandboxYet) {
            // Nothing exists yet, so nothing can lead out.
        }
        return file;
    }

    @Override
    InputStream input() throws IOException {
        if (!Files.isRegularFile(file)) throw new ConnectionNotFoundException("no such file");
        return Files.newInputStream(file);
    }

    @Override
    OutputStream output() throws IOException {
        Files.createDirectories(file.getParent());
        return Files.newOutputStream(file);
    }

    @Override
    void release() {}

    @Override
    public String getType() {
        return URLConnection.guessContentTypeFromName(file.getFileName().toString());
    }

    @Override
    public String getEncoding() {
        return null;
    }

    @Override
    public long getLength() {
        try {
            return Files.isRegularFile(file) ? Files.size(file) : -1;
        } catch (IOException e) {
            return -1;
        }
    }
}
