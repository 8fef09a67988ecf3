package kvtools.toolhost;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.function.Consumer;
import java.nio.charset.Charset;
import java.security.Permission;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.HashSet;
import java.util.List;
import java.util.Optional;
import java.util.Set;
import java.util.spi.ToolProvider;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The tools the host runs, each as its own program would run: same arguments, same lines on the
 * same streams, same exit status. kvmake hands over only commands it has recognised; a tool that
 * meets something it cannot do exactly as its program declines (null) before it has changed
 * anything, and kvmake runs the command itself.
 */
final class Tools {
  private Tools() {}

  /** What System.exit was called with inside a tool: the tool's exit status. */
  static final class Exit extends Error {
    private static final long serialVersionUID = 1L;
    final int status;

    Exit(int status) {
      super(null, null, false, false);
      this.status = status;
    }
  }

  private static volatile boolean running;

  /**
   * Turns System.exit inside a tool into an Exit thrown to the host; everything else is allowed.
   * The host itself ends with Runtime.halt, which this does not see. (The JVM is started with
   * -Djava.security.manager=allow, which this needs from Java 18 on.)
   */
  @SuppressWarnings("removal")
  static void trapExits() {
    System.setSecurityManager(new SecurityManager() {
      @Override
      public void checkPermission(Permission perm) {}

      @Override
      public void checkPermission(Permission perm, Object context) {}

      @Override
      public void checkExit(int status) {
        if (running) throw new Exit(status);
      }
    });
  }

  /** The ProGuard jar the preverifier runs (the one its script names). */
  static String proguardJar = "";

  /**
   * Runs `tool` with `args`, its standard streams being `out` and `err`. Returns its exit status
   * (0-255), or null when it declines. Tools run one at a time: System.out and System.err are the
   * host's while one runs.
   */
  static synchronized Integer run(String tool, List<String> args, PrintStream out, PrintStream err)
      throws Exception {
    PrintStream oldOut = System.out;
    PrintStream oldErr = System.err;
    System.setOut(out);
    System.setErr(err);
    running = true;
    try {
      return switch (tool) {
        case "ecj" -> main(Tools::ecj, args);
        case "proguard" -> main(proguard.ProGuard::main, args);
        case "javac", "jar" -> provided(tool, args, out, err);
        case "preverify" -> preverify(args, out, err);
        case "unpack" -> unpack(args.get(0), args.get(1));
        default -> null;
      };
    } finally {
      running = false;
      out.flush();
      err.flush();
      System.setOut(oldOut);
      System.setErr(oldErr);
    }
  }

  /** Where a program's main runs: a thread of the JDK's own, see main. */
  private static final ExecutorService mainThread = Executors.newSingleThreadExecutor(job -> {
    Thread t = Executors.defaultThreadFactory().newThread(job);
    t.setDaemon(true);
    return t;
  });

  /**
   * A program's main, as `java -cp ... CLASS ARGS` runs it: its System.exit is its status, an
   * uncaught throwable is reported as the launcher reports it, with status 1. The main runs on a
   * thread whose frames below it are all the JDK's, as under the launcher: ProGuard reads its
   * callers from the stack and prints a notice when it finds a program of another package there.
   */
  static int main(Consumer<String[]> program, List<String> args) throws Exception {
    try {
      CompletableFuture.completedFuture(args.toArray(new String[0]))
          .thenAcceptAsync(program, mainThread)
          .get();
      System.out.flush();
      return 0;
    } catch (ExecutionException e) {
      Throwable cause = e.getCause();
      if (cause instanceof Exit exit) return exit.status & 0xff;
      if (cause instanceof VirtualMachineError vm) throw vm;
      System.err.print("Exception in thread \"main\" ");
      cause.printStackTrace();
      return 1;
    }
  }

  /** ecj's batch compiler, from the jar its wrapper names (on the host's class path). */
  static void ecj(String[] args) {
    try {
      Class.forName("org.eclipse.jdt.internal.compiler.batch.Main")
          .getMethod("main", String[].class)
          .invoke(null, (Object) args);
    } catch (InvocationTargetException e) {
      if (e.getCause() instanceof RuntimeException r) throw r;
      if (e.getCause() instanceof Error r) throw r;
      throw new IllegalStateException(e.getCause());
    } catch (ReflectiveOperationException e) {
      throw new IllegalStateException(e);
    }
  }

  /** javac and jar of the host's own JDK, which their commands run. */
  static int provided(String name, List<String> args, PrintStream out, PrintStream err) {
    Optional<ToolProvider> tool = ToolProvider.findFirst(name);
    if (tool.isEmpty()) return -1;
    return tool.get().run(out, err, args.toArray(new String[0])) & 0xff;
  }

  // The preverifier: what stubs/bin/preverify does with its arguments, word for word, and the
  // same ProGuard run with its report shown only when ProGuard fails.
  static final String USAGE = "usage: preverify -d DIR -classpath PATH[:PATH...] INPUT...";

  static int usage(PrintStream err) {
    err.println(USAGE);
    return 2;
  }

  static int die(PrintStream err, String message) {
    err.println("preverify: " + message);
    return 1;
  }

  /** A path as ProGuard reads it from its arguments, or null when no quoting can carry it. */
  static String quoted(String path) {
    boolean dq = path.contains("\"");
    boolean sq = path.contains("'");
    if (dq && sq) return null;
    return dq ? "'" + path + "'" : "\"" + path + "\"";
  }

  static int preverify(List<String> args, PrintStream out, PrintStream err) throws Exception {
    String dir = "";
    String classpath = "";
    List<String> inputs = new ArrayList<>();
    for (int i = 0; i < args.size(); ) {
      String a = args.get(i);
      if (a.equals("-d") || a.equals("-classpath")) {
        if (i + 1 >= args.size()) return usage(err);
        if (a.equals("-d")) dir = args.get(i + 1); else classpath = args.get(i + 1);
        i += 2;
      } else if (a.startsWith("-")) {
        err.println("preverify: unknown option " + a);
        return usage(err);
      } else {
        inputs.add(a);
        ++i;
      }
    }
    if (dir.isEmpty() || classpath.isEmpty() || inputs.isEmpty()) return usage(err);
    if (!new File(proguardJar).isFile()) return die(err, "ProGuard not found at " + proguardJar);
    List<String> pg = new ArrayList<>(List.of("-microedition", "-dontshrink", "-dontoptimize",
        "-dontobfuscate", "-dontwarn", "-ignorewarnings", "-dontnote"));
    for (String entry : classpath.split(":")) {
      if (entry.isEmpty()) continue;
      if (!new File(entry).canRead()) return die(err, "cannot read class path entry " + entry);
      String q = quoted(entry);
      if (q == null) return die(err, "cannot pass a path with both kinds of quotes to ProGuard: " + entry);
      pg.add("-libraryjars");
      pg.add(q);
    }
    for (String input : inputs) {
      if (!new File(input).canRead()) return die(err, "cannot read input " + input);
      String q = quoted(input);
      if (q == null) return die(err, "cannot pass a path with both kinds of quotes to ProGuard: " + input);
      pg.add("-injars");
      pg.add(q);
    }
    String q = quoted(dir);
    if (q == null) return die(err, "cannot pass a path with both kinds of quotes to ProGuard: " + dir);
    pg.add("-outjars");
    pg.add(q);

    ByteArrayOutputStream log = new ByteArrayOutputStream();
    PrintStream both = new PrintStream(log, true, Charset.defaultCharset());
    System.setOut(both);
    System.setErr(both);
    int status;
    try {
      status = main(proguard.ProGuard::main, pg);
    } finally {
      System.setOut(out);
      System.setErr(err);
    }
    if (status != 0) {
      // The shell's $(...) drops the report's last line feeds, printf '%s\n' adds one.
      byte[] bytes = log.toByteArray();
      int end = bytes.length;
      while (end > 0 && bytes[end - 1] == '\n') --end;
      err.write(bytes, 0, end);
      err.write('\n');
      return die(err, "ProGuard failed with status " + status);
    }
    return 0;
  }

  /** Whether the jar tool would write `name` below its working directory. */
  static boolean safe(String name) {
    if (name.isEmpty() || name.startsWith("/") || name.contains("\\") || name.contains("\0")) {
      return false;
    }
    for (String part : name.split("/")) {
      if (part.equals("..")) return false;
    }
    return true;
  }

  /**
   * `cd DIR && jar xf JAR`: the host's working directory stays the project's, so every entry is
   * written below DIR as the jar tool writes it into its own: files with their entry's time,
   * directory entries made and given their times after the files. A JAR with an entry that could
   * land elsewhere, a name given twice, or any failure on the way is left to the jar tool.
   */
  static Integer unpack(String dirName, String jarName) {
    File dir = new File(dirName);
    File jar = new File(jarName).isAbsolute() ? new File(jarName) : new File(dir, jarName);
    if (!dir.isDirectory() || !jar.isFile()) return null;
    try (ZipFile zip = new ZipFile(jar)) {
      List<ZipEntry> entries = new ArrayList<>();
      Set<String> names = new HashSet<>();
      for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements(); ) {
        ZipEntry entry = e.nextElement();
        if (!safe(entry.getName()) || !names.add(entry.getName())) return null;
        entries.add(entry);
      }
      List<ZipEntry> dirs = new ArrayList<>();
      byte[] block = new byte[1 << 16];
      for (ZipEntry entry : entries) {
        File target = new File(dir, entry.getName());
        if (entry.isDirectory()) {
          if (!target.isDirectory() && !target.mkdirs()) return null;
          dirs.add(entry);
          continue;
        }
        File parent = target.getParentFile();
        if (!parent.isDirectory() && !parent.mkdirs()) return null;
        try (InputStream in = zip.getInputStream(entry);
            OutputStream to = new FileOutputStream(target)) {
          for (int n; (n = in.read(block)) > 0; ) to.write(block, 0, n);
        }
        if (entry.getTime() != -1) target.setLastModified(entry.getTime());
      }
      for (ZipEntry entry : dirs) {
        if (entry.getTime() != -1) new File(dir, entry.getName()).setLastModified(entry.getTime());
      }
      return 0;
    } catch (IOException | RuntimeException e) {
      return null;
    }
  }
}
