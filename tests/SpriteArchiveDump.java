// Prints what the game's sprite loader makes of archives, for sprite_loader_e2e_test to compare
// with what the sprite decoder reads from the same files. Run by the JDK's source launcher on the
// platform's class path with spritearchive.jar:
//
//   java SpriteArchiveDump.java ARCHIVE...
//
// Per archive: "<archive>: <n> sprites", then per id from -1 to 256 that has an image
// "sprite <id> <full width>x<full height> at <x>,<y>: <width>x<height>" and one line per row of
// its pixels as 8-digit ARGB hex; or "<archive>: IOException" when the loader reports damage
// (the message goes to standard error). A getter that disagrees with getImage adds a line saying
// so. Any other exception ends the program with a stack trace.
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.lcdui.Image;
import kvtools.sprites.SpriteArchive;

public class SpriteArchiveDump {
    public static void main(String[] args) throws IOException {
        StringBuilder out = new StringBuilder();
        for (String path : args) {
            StringBuilder one = new StringBuilder();
            try (InputStream in = new FileInputStream(path)) {
                dump(path, new SpriteArchive(in), one);
                out.append(one);
            } catch (IOException e) {
                System.err.println(path + ": " + e.getMessage());
                out.append(path).append(": IOException\n");
            }
        }
        System.out.print(out);
    }

    static void dump(String path, SpriteArchive archive, StringBuilder out) throws IOException {
        out.append(path).append(": ").append(archive.size()).append(" sprites\n");
        for (int id = -1; id <= 256; id++) {
            Image image = archive.getImage(id);
            if (image == null) {
                if (archive.contains(id) || archive.getOffsetX(id) != 0 || archive.getOffsetY(id) != 0
                        || archive.getFullWidth(id) != 0 || archive.getFullHeight(id) != 0) {
                    out.append("no image for ").append(id).append(", but its getters answer\n");
                }
                continue;
            }
            if (!archive.contains(id)) {
                out.append("an image for ").append(id).append(", which it does not contain\n");
            }
            int w = image.getWidth();
            int h = image.getHeight();
            out.append("sprite ").append(id).append(' ')
                    .append(archive.getFullWidth(id)).append('x').append(archive.getFullHeight(id))
                    .append(" at ").append(archive.getOffsetX(id)).append(',')
                    .append(archive.getOffsetY(id)).append(": ").append(w).append('x').append(h)
                    .append('\n');
            int[] row = new int[w];
            for (int y = 0; y < h; y++) {
                image.getRGB(row, 0, w, 0, y, w, 1);
                for (int x = 0; x < w; x++) {
                    out.append(x == 0 ? "" : " ").append(String.format("%08x", row[x]));
                }
                out.append('\n');
            }
        }
    }
}
