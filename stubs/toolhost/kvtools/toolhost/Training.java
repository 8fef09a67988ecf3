package kvtools.toolhost;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * The host's training run for its class archive (stubs/cds/dump.cmake): in its working directory,
 * without a socket, it does once what a build asks of the host, through the same code: compiles a
 * small game with ecj against the API jars, preverifies it, packs it with the jar tool and
 * unpacks the jar as a library is unpacked, every tool's output going into frames as it would
 * to kvmake. Ends with status 0, or 1 with the failing tool's output.
 *
 *   java [flags] -cp toolhost.jar:ECJ:PROGUARD kvtools.toolhost.ToolHost --train API PROGUARD
 *
 * API is the class path of the API jars, PROGUARD the jar the preverifier runs.
 */
final class Training {
  private Training() {}

  private static final String GAME = """
      package t;

      import javax.microedition.lcdui.Canvas;
      import javax.microedition.lcdui.Graphics;
      import javax.microedition.midlet.MIDlet;

      public class Game extends MIDlet {
          protected void startApp() {
          }

          protected void pauseApp() {
          }

          protected void destroyApp(boolean unconditional) {
          }
      }

      class Board extends Canvas {
          private int paints;

          protected void paint(Graphics g) {
              for (int i = 0; i < 4; i++) {
                  g.fillRect(i * 10, i * 10, 30, 30);
              }
              g.drawString("paint " + paints++, 2, 60, Graphics.TOP | Graphics.LEFT);
          }
      }
      """;

  static void run(String api, String proguard) throws Exception {
    Tools.proguardJar = proguard;
    Tools.trapExits();
    Path src = Path.of("src/t/Game.java");
    Files.createDirectories(src.getParent());
    Files.writeString(src, GAME, StandardCharsets.UTF_8);
    Files.createDirectories(Path.of("unpacked"));
    step("ecj", List.of("-source", "1.3", "-target", "cldc1.1", "-nowarn", "-bootclasspath", api,
        "-d", "classes", "src"));
    step("preverify", List.of("-d", "preverified", "-classpath", api, "classes"));
    step("jar", List.of("cf", "game.jar", "-C", "preverified", "."));
    step("unpack", List.of("unpacked", new File("game.jar").getAbsolutePath()));
    if (!new File("unpacked/t/Board.class").isFile()) fail("unpack", "no class was unpacked");
  }

  /** Runs one tool as the host runs a request; any status but 0 ends the training. */
  private static void step(String tool, List<String> args) throws IOException {
    ByteArrayOutputStream frames = new ByteArrayOutputStream();
    Charset charset = Charset.defaultCharset();
    PrintStream out = new PrintStream(new Frames.Stream(frames, Frames.OUT), true, charset);
    PrintStream err = new PrintStream(new Frames.Stream(frames, Frames.ERR), true, charset);
    Integer status;
    try {
      status = Tools.run(tool, args, out, err);
    } catch (Exception e) {
      throw new IOException(tool + " failed", e);
    }
    if (status == null || status != 0) {
      fail(tool, "status " + status + "\n" + frames.toString(charset));
    }
  }

  private static void fail(String tool, String why) {
    System.err.println("training: " + tool + ": " + why);
    System.exit(1);
  }
}
