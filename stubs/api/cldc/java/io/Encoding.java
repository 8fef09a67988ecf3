package java.io;

// The character encodings that InputStreamReader and OutputStreamWriter know by name.
// ISO-8859-1 is the phone's default; UTF-8 is the one other encoding a game can rely on.
final class Encoding {
    private Encoding() {}

    // Whether ENC names UTF-8 (true) or ISO-8859-1 (false); any other name is refused.
    static boolean isUtf8(String enc) throws UnsupportedEncodingException {
        String name = enc.toUpperCase();
        if (name.equals("UTF-8") || name.equals("UTF8")) {
            return true;
        }
        if (name.equals("ISO-8859-1") || name.equals("ISO8859_1") || name.equals("ISO8859-1")
                || name.equals("LATIN1") || name.equals("US-ASCII")) {
            return false;
        }
        throw new UnsupportedEncodingException(enc);
    }
}
