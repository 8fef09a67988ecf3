package javax.microedition.rms;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.List;

/**
 * Record stores as files: one directory per suite under the directory named by the system
 * property kvtools.rms (default "rms" in the working directory), one file per store in it. The
 * running suite is named by the property kvtools.suite ("vendor/suite name", default "suite").
 * Suite and store names may hold any characters, so they are encoded into file names that only
 * hold letters, digits, '-' and '_' (see {@link #encode}). A store is written to a temporary file
 * that then replaces the old one, so that a crash leaves the last complete image. Loaded by name
 * by {@link PlatformBridge#get()}.
 */
public class JdkPlatformBridge extends PlatformBridge {
    private static final String STORE_SUFFIX = ".rms";
    private static final String TEMPORARY_SUFFIX = ".tmp";
    // Long suite names are cut and told apart by a hash, to stay within a file name's length.
    private static final int LONGEST_DIRECTORY = 160;

    public JdkPlatformBridge() {}

    @Override
    String suite() {
        return System.getProperty("kvtools.suite", "suite");
    }

    @Override
    String[] list(String suite) throws IOException {
        Path dir = directory(suite);
        List<String> names = new ArrayList<>();
        if (!Files.isDirectory(dir)) return new String[0];
        try (DirectoryStream<Path> files = Files.newDirectoryStream(dir, "*" + STORE_SUFFIX)) {
            for (Path file : files) {
                String fileName = file.getFileName().toString();
                String stem = fileName.substring(0, fileName.length() - STORE_SUFFIX.length());
                String name = decode(stem);
                if (name != null) names.add(name);
            }
        }
        return names.toArray(new String[0]);
    }

    @Override
    byte[] read(String suite, String name) throws IOException {
        try {
            return Files.readAllBytes(file(suite, name));
        } catch (NoSuchFileException e) {
            return null;
        }
    }

    @Override
    void write(String suite, String name, byte[] image) throws IOException {
        Path target = file(suite, name);
        Files.createDirectories(target.getParent());
        Path temporary = target.resolveSibling(target.getFileName() + TEMPORARY_SUFFIX);
        try (FileChannel out = FileChannel.open(temporary, StandardOpenOption.CREATE,
                StandardOpenOption.TRUNCATE_EXISTING, StandardOpenOption.WRITE)) {
            ByteBuffer buffer = ByteBuffer.wrap(image);
            while (buffer.hasRemaining()) out.write(buffer);
            out.force(true);
        }
        try {
            Files.move(temporary, target, StandardCopyOption.ATOMIC_MOVE,
                    StandardCopyOption.REPLACE_EXISTING);
        } catch (AtomicMoveNotSupportedException e) {
            Files.move(temporary, target, StandardCopyOption.REPLACE_EXISTING);
        }
    }

    @Override
    boolean delete(String suite, String name) throws IOException {
        return Files.deleteIfExists(file(suite, name));
    }

    @Override
    long used(String suite) throws IOException {
        Path dir = directory(suite);
        if (!Files.isDirectory(dir)) return 0;
        long total = 0;
        try (DirectoryStream<Path> files = Files.newDirectoryStream(dir, "*" + STORE_SUFFIX)) {
            for (Path file : files) {
                try {
                    total += Files.size(file);
                } catch (NoSuchFileException gone) {
                    // deleted while counted
                }
            }
        }
        return total;
    }

    private static Path directory(String suite) {
        String dir = encode(suite);
        if (dir.length() > LONGEST_DIRECTORY) {
            dir = dir.substring(0, LONGEST_DIRECTORY - 9) + "~"
                    + String.format("%08x", suite.hashCode());
        }
        return Paths.get(System.getProperty("kvtools.rms", "rms")).resolve(dir);
    }

    private static Path file(String suite, String name) {
        return directory(suite).resolve(encode(name) + STORE_SUFFIX);
    }

    /**
     * Letters, digits, '-' and '_' stand for themselves; every other UTF-16 unit is '%' and four
     * hexadecimal digits, so that no name becomes ".", "..", a path or another name's file.
     */
    static String encode(String name) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || c == '-' || c == '_') {
                out.append(c);
            } else {
                out.append('%').append(String.format("%04x", (int) c));
            }
        }
        return out.toString();
    }

    /** The name that {@link #encode} gave FILENAME, or null when it is none of its names. */
    static String decode(String fileName) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < fileName.length(); i++) {
            char c = fileName.charAt(i);
            if (c != '%') {
                out.append(c);
                continue;
            }
            if (i + 5 > fileName.length()) return null;
            try {
                out.append((char) Integer.parseInt(fileName.substring(i + 1, i + 5), 16));
            } catch (NumberFormatException e) {
                return null;
            }
            i += 4;
        }
        return out.toString();
    }
}
