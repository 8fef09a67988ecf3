#include "kvmake/warm.h"

#include "kvmake/failure.h"
#include "util/sha256.h"
#include "util/util.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace kvmake {
namespace {

// ---- Plain words and recognition -------------------------------------------------------------

// Bytes that mean nothing to the shell outside quotes.
bool isPlainByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("_./:,=@%+-^", c) != nullptr;
}

// The file the shell would run for `program`: a name with a slash as it stands, any other the
// first executable regular file of that name in PATH's directories (an empty one is "."). Returns
// its real path, or "" when there is none.
std::string resolve(const std::string& program, const Getenv& env) {
  std::optional<std::string> file;
  if (program.find('/') == std::string::npos) {
    file = util::findOnPath(program, env("PATH"));
  } else {
    struct stat st;
    if (::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(program.c_str(), X_OK) == 0) {
      file = program;
    }
  }
  return file ? util::realPath(*file) : std::string();
}

// Whether the file at `path` has the content whose hash is `hash`.
bool hasContent(const std::string& path, const std::string& hash) {
  if (hash.empty()) return false;
  const std::optional<std::string> bytes = util::readFile(path);
  return bytes && util::sha256Hex(*bytes) == hash;
}

bool isSet(const Getenv& env, const char* name) {
  const char* value = env(name);
  return value && *value;
}

// Variables that every JVM reads at its start (and announces on standard error), or that make
// javac look elsewhere: the host started with other values would not run a tool as its program.
constexpr const char* JVM_VARIABLES[] = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS",
                                         "CLASSPATH"};
// What the ecj wrapper reads besides JAVA_HOME: another runtime command, arguments, a debugger,
// a class path of its own. (JAVA_HOME only picks the JVM, which ecj's work does not depend on.)
constexpr const char* WRAPPER_VARIABLES[] = {"JAVA_CMD",      "JAVA_BINDIR",   "JAVA_ARGS",
                                             "JAVA_DEBUGGER", "JAVA_FLAVOR",   "JAVA_CLASSPATH",
                                             "JAVA_JARPATH",  "DEBUG_WRAPPER", "JAVA_OPTIONS"};

bool hasLauncherOption(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.starts_with("-J")) return true;
  }
  return false;
}

// `jar c...f...`: the create form with its archive named, which is what kvmake runs. Other forms
// (reading standard input, updating in place) stay with the jar program.
bool isJarCreate(const std::vector<std::string>& args) {
  if (args.empty() || !args[0].starts_with('c')) return false;
  for (const char c : args[0]) {
    if (!std::strchr("cfmv0Me", c)) return false;
  }
  return args[0].find('f') != std::string::npos && !hasLauncherOption(args);
}

// The preverifier's own words: its options and inputs, nothing it would refuse.
bool isPreverifyCall(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-d" || args[i] == "-classpath") {
      ++i;
    } else if (args[i].starts_with('-')) {
      return false;
    }
  }
  return true;
}

std::optional<WarmCommand> recogniseProgram(const std::vector<std::string>& words,
                                            const ToolTable& t, const Getenv& env) {
  const std::string program = resolve(words[0], env);
  if (program.empty()) return std::nullopt;
  const std::vector<std::string> args(words.begin() + 1, words.end());
  if (program == t.ecj && hasContent(program, t.ecjHash)) {
    for (const char* name : WRAPPER_VARIABLES) {
      if (isSet(env, name)) return std::nullopt;
    }
    return WarmCommand{"ecj", args};
  }
  if (program == t.javac && !hasLauncherOption(args)) return WarmCommand{"javac", args};
  if (program == t.jar && isJarCreate(args)) return WarmCommand{"jar", args};
  if (program == t.java && args.size() >= 2 && args[0] == "-jar" &&
      hasContent(args[1], t.proguardHash)) {
    return WarmCommand{"proguard", {args.begin() + 2, args.end()}};
  }
  if (isPreverifyCall(args) && hasContent(program, t.preverifyHash)) {
    return WarmCommand{"preverify", args};
  }
  return std::nullopt;
}

// ---- Frames ------------------------------------------------------------------------------------

constexpr char REQUEST = 'R', STOP = 'S', HELLO = 'H', OUT = 'O', ERR = 'E', BEAT = 'B', EXIT = 'X',
               DECLINE = 'D';
constexpr std::size_t MOST_PAYLOAD = std::size_t(1) << 24;

std::string frame(char type, std::string_view payload) {
  std::string f(1, type);
  const auto n = static_cast<std::uint32_t>(payload.size());
  for (int shift = 24; shift >= 0; shift -= 8) f += static_cast<char>((n >> shift) & 0xff);
  f.append(payload);
  return f;
}

// Cuts whole frames off the front of `buffer`. Returns false when the buffer starts with a frame
// that cannot be one.
bool nextFrame(std::string& buffer, char& type, std::string& payload, bool& got) {
  got = false;
  if (buffer.size() < 5) return true;
  std::uint32_t n = 0;
  for (int i = 1; i < 5; ++i) n = n << 8 | static_cast<unsigned char>(buffer[i]);
  if (n > MOST_PAYLOAD) return false;
  if (buffer.size() < 5 + std::size_t(n)) return true;
  type = buffer[0];
  payload = buffer.substr(5, n);
  buffer.erase(0, 5 + std::size_t(n));
  got = true;
  return true;
}

// Writes all of `bytes` to the socket `fd`; false when the host is gone (without the SIGPIPE
// that would end kvmake).
bool sendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

volatile sig_atomic_t stopSignal = 0;

void noteStop(int) { stopSignal = 1; }

// Ctrl-C and Ctrl-\ while kvmake waits for the host: noted, and delivered only inside ppoll, so
// that none is missed between a check and the wait.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction note = {};
    note.sa_handler = noteStop;
    sigemptyset(&note.sa_mask);
    ::sigaction(SIGINT, &note, &int_);
    ::sigaction(SIGQUIT, &note, &quit_);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGQUIT);
    ::sigprocmask(SIG_BLOCK, &block, &mask_);
    waitMask_ = mask_;
    sigdelset(&waitMask_, SIGINT);
    sigdelset(&waitMask_, SIGQUIT);
  }
  ~StopSignals() {
    ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
    ::sigaction(SIGINT, &int_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  const sigset_t* waitMask() const { return &waitMask_; }

 private:
  struct sigaction int_ = {};
  struct sigaction quit_ = {};
  sigset_t mask_;
  sigset_t waitMask_;
};

// Reads frames from `fd` until `done` says so. Returns false when the host is lost.
Reply readFrames(int fd, int silenceMs, const sigset_t* waitMask,
                 const std::function<bool(char, const std::string&)>& handle) {
  std::string buffer;
  for (;;) {
    char type;
    std::string payload;
    bool got;
    while (true) {
      if (!nextFrame(buffer, type, payload, got)) return Reply::lost;
      if (!got) break;
      if (handle(type, payload)) return Reply::exited;
    }
    if (stopSignal) return Reply::stopped;
    pollfd p = {fd, POLLIN, 0};
    const timespec limit = {silenceMs / 1000, (silenceMs % 1000) * 1000000L};
    const int ready = ::ppoll(&p, 1, &limit, waitMask);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Reply::lost;
    char block[1 << 14];
    const ssize_t n = util::readSome(fd, block, sizeof block);
    if (n <= 0) return Reply::lost;
    buffer.append(block, static_cast<std::size_t>(n));
  }
}

// ---- The host's process and socket -------------------------------------------------------------

// The host's table and jar, installed beside kvmake (bin/../lib/kvtools) or, in the build tree,
// where the tool stand-ins are built.
std::string hostDirectory() {
  const std::string self = util::realPath("/proc/self/exe");
  if (!self.empty()) {
    std::string prefix = self.substr(0, self.rfind('/'));
    prefix = prefix.substr(0, prefix.rfind('/'));
    const std::string installed = prefix + "/lib/kvtools";
    if (::access((installed + "/toolhost.table").c_str(), R_OK) == 0) return installed;
  }
#ifdef KV_TOOLHOST_DIR
  return KV_TOOLHOST_DIR;
#else
  return "";
#endif
}

// The directory of this user's host sockets, made private if it is new; "" (with a message)
// when it exists but others could reach it.
std::string socketDirectory(bool quiet) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A socket's path has room for about a hundred bytes: the host's name in it takes 40 more.
  const bool usable =
      runtime && runtime[0] == '/' && std::strlen(runtime) + 48 < sizeof(sockaddr_un::sun_path);
  const std::string dir =
      usable ? std::string(runtime) + "/kvtools" : "/tmp/kvtools-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0) {
    if (!quiet)
      util::say("warning: '%s' is not a private directory; the Java tools run on their own\n", dir);
    return "";
  }
  return dir;
}

int connectTo(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

// Seconds a host lives on after its last run: KVMAKE_TOOLS_IDLE, 900 when unset or not a number.
std::string idleSeconds() {
  const char* value = std::getenv("KVMAKE_TOOLS_IDLE");
  if (!value || !*value || std::strspn(value, "0123456789") != std::strlen(value) ||
      std::strlen(value) > 9) {
    return "900";
  }
  return value;
}

// The host's class path, as its class archive was made for it.
std::vector<std::string> hostClassPath(const ToolTable& t, const std::string& dir) {
  return {dir + "/toolhost.jar", t.ecjJar, t.proguardJar};
}

// What makes one host fit a run: the project directory it works in, the tools it runs, the JVM
// options it starts with (its class archive or none), and what the environment gives a JVM that
// changes its output or its files (locale, time zone, umask).
std::string hostKey(const std::string& project, const std::string& table, const std::string& jar,
                    const std::vector<std::string>& options) {
  std::string key = project + '\0' + table + '\0';
  for (const std::string& option : options) key += option + '\0';
  key += util::readFile(jar).value_or("") + '\0';
  for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "TZ"}) {
    const char* value = std::getenv(name);
    key += std::string(name) + "=" + (value ? value : "") + '\0';
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  key += std::to_string(mask);
  return util::sha256Hex(key).substr(0, 24);
}

// Starts the host in a session of its own, with nothing of kvmake's open but a log file, so that
// it outlives the run without holding anything (a terminal, a pipe that a caller reads to its
// end, the project lock). Returns its process id, or -1.
pid_t startHost(const ToolTable& t, const std::string& dir, const std::vector<std::string>& options,
                const std::string& socket, const std::string& log) {
  std::vector<std::string> words = {t.java};
  words.insert(words.end(), t.flags.begin(), t.flags.end());
  words.insert(words.end(), options.begin(), options.end());
  std::string classPath;
  for (const std::string& entry : hostClassPath(t, dir)) {
    classPath += (classPath.empty() ? "" : ":") + entry;
  }
  words.insert(words.end(), {"-cp", classPath, "kvtools.toolhost.ToolHost", socket, idleSeconds(),
                             t.proguardJar});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setsid();
  const int nul = ::open("/dev/null", O_RDONLY);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (nul < 0 || out < 0 || ::dup2(nul, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) {
    ::_exit(127);
  }
  ::close_range(3, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGQUIT, SIG_DFL);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// The run's session with its host.
struct Session {
  bool enabled = false;
  bool tableRead = false;
  std::optional<ToolTable> table;
  std::string hostDir;
  util::Fd connection;
  pid_t hostPid = -1;   // as the host said
  pid_t childPid = -1;  // when this run started it
  std::string socket;
};

Session* session = nullptr;

void giveUp(Session& s, const char* why) {
  if (!why) return;
  util::say(std::string("warning: the Java tool host ") + why +
            "; the Java tools run on their own");
  s.enabled = false;
  s.connection = util::Fd();
}

// Ends the host for good: it was stopped in the middle of a tool or stopped answering.
void killHost(Session& s) {
  if (s.hostPid > 0) ::kill(s.hostPid, SIGKILL);
  if (!s.socket.empty()) ::unlink(s.socket.c_str());
  s.connection = util::Fd();
  s.enabled = false;
}

// Reads the host's greeting: its process id. False when it does not come.
bool greet(Session& s, const StopSignals& signals) {
  const Reply r = readFrames(s.connection.get(), 20000, signals.waitMask(),
                             [&s](char type, const std::string& payload) {
                               if (type == HELLO) s.hostPid = std::atoi(payload.c_str());
                               return type == HELLO;
                             });
  if (r == Reply::stopped) throw BuildFailure::interruption();
  return r == Reply::exited;
}

// Connects to the project's host, starting it when there is none. False (with the message
// printed) when none can be had.
bool connectHost(Session& s, const StopSignals& signals) {
  const std::string dir = socketDirectory(false);
  const std::string project = util::realPath(".");
  const std::optional<std::string> tableText = util::readFile(s.hostDir + "/toolhost.table");
  if (dir.empty() || project.empty() || !tableText) {
    s.enabled = false;
    return false;
  }
  const std::vector<std::string> options =
      classArchiveFlags(s.hostDir + "/toolhost.jsa", hostClassPath(*s.table, s.hostDir), ::getenv);
  const std::string key = hostKey(project, *tableText, s.hostDir + "/toolhost.jar", options);
  s.socket = dir + "/" + key + ".sock";
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = connectTo(s.socket);
    if (fd < 0) {
      if (errno == ECONNREFUSED) ::unlink(s.socket.c_str());  // its host is gone
      s.childPid = startHost(*s.table, s.hostDir, options, s.socket, dir + "/" + key + ".log");
      if (s.childPid < 0) break;
      // The host binds its socket under another name and renames it when it listens.
      for (int waited = 0; fd < 0 && waited < 30000; waited += 10) {
        int childStatus;
        if (::waitpid(s.childPid, &childStatus, WNOHANG) == s.childPid) break;
        const timespec pause = {0, 10000000L};
        ::ppoll(nullptr, 0, &pause, signals.waitMask());
        if (stopSignal) {
          ::kill(s.childPid, SIGKILL);
          throw BuildFailure::interruption();
        }
        fd = connectTo(s.socket);
      }
      if (fd < 0) break;
    }
    s.connection = util::Fd(fd);
    if (greet(s, signals)) return true;
    s.connection = util::Fd();
  }
  if (s.childPid > 0) ::kill(s.childPid, SIGKILL);
  giveUp(s, "did not start");
  return false;
}

// Whether the file at `path` was modified after `than` (a file that is not there is not).
bool newerThan(const std::string& path, const struct stat& than) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return st.st_mtim.tv_sec > than.st_mtim.tv_sec ||
         (st.st_mtim.tv_sec == than.st_mtim.tv_sec && st.st_mtim.tv_nsec > than.st_mtim.tv_nsec);
}

}  // namespace

std::vector<std::string> classArchiveFlags(const std::string& archive,
                                           const std::vector<std::string>& files,
                                           const Getenv& env) {
  // The JVM would split the option at a colon.
  if (isSet(env, "KVTOOLS_PLAIN_JVM") || archive.find(':') != std::string::npos) return {};
  const std::optional<std::string> ok = util::readFile(archive + ".ok");
  if (!ok) return {};
  std::istringstream lines(*ok);
  std::string first, madeIn;
  if (!std::getline(lines, first) || !std::getline(lines, madeIn)) return {};
  const std::size_t space = first.find(' ');
  if (space == std::string::npos) return {};
  const std::string size = first.substr(0, space), jdk = first.substr(space + 1);
  // Moved: the class path would not be the archive's.
  if (madeIn != archive.substr(0, archive.rfind('/'))) return {};
  struct stat st;
  if (::stat(archive.c_str(), &st) != 0 || std::to_string(st.st_size) != size) return {};
  if (newerThan(jdk, st)) return {};
  for (const std::string& file : files) {
    if (newerThan(file, st)) return {};
  }
  return {"-Xshare:auto", "-XX:SharedArchiveFile=" + archive, "-Xlog:cds=off",
          "-Xlog:cds+dynamic=off"};
}

std::optional<ToolTable> parseToolTable(std::string_view text) {
  ToolTable t;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string& kind = w[0];
    if (kind == "flags") {
      t.flags.assign(w.begin() + 1, w.end());
    } else if (w.size() == 2 && (kind == "java" || kind == "javac" || kind == "jar")) {
      (kind == "java" ? t.java : kind == "javac" ? t.javac : t.jar) = w[1];
    } else if (w.size() == 4 && kind == "ecj") {
      t.ecj = w[1], t.ecjHash = w[2], t.ecjJar = w[3];
    } else if (w.size() == 3 && kind == "proguard") {
      t.proguardHash = w[1], t.proguardJar = w[2];
    } else if (w.size() == 2 && kind == "preverify") {
      t.preverifyHash = w[1];
    } else {
      return std::nullopt;
    }
  }
  return t;
}

std::optional<std::vector<std::string>> plainWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    if (command[i] == ' ' || command[i] == '\t') {
      ++i;
      continue;
    }
    if (command.substr(i, 3) == "&& " || command.substr(i) == "&&") {
      words.push_back("&&");
      i += 2;
      continue;
    }
    std::string word;
    bool any = false;
    while (i < command.size() && command[i] != ' ' && command[i] != '\t') {
      if (command[i] == '\'') {
        const std::size_t close = command.find('\'', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        word.append(command.substr(i + 1, close - i - 1));
        i = close + 1;
      } else if (isPlainByte(command[i])) {
        word += command[i++];
      } else {
        return std::nullopt;
      }
      any = true;
    }
    if (any) words.push_back(word);
  }
  return words;
}

std::optional<WarmCommand> recognise(const std::string& command, const ToolTable& table,
                                     const Getenv& env) {
  for (const char* name : JVM_VARIABLES) {
    if (isSet(env, name)) return std::nullopt;
  }
  const std::optional<std::vector<std::string>> words = plainWords(command);
  if (!words || words->empty()) return std::nullopt;
  const std::vector<std::string>& w = *words;
  if (w.size() == 6 && w[0] == "cd" && w[2] == "&&" && w[3] == "jar" && w[4] == "xf") {
    if (resolve("jar", env) != table.jar || table.jar.empty()) return std::nullopt;
    return WarmCommand{"unpack", {w[1], w[5]}};
  }
  for (const std::string& word : w) {
    if (word == "&&") return std::nullopt;
  }
  return recogniseProgram(w, table, env);
}

Reply exchange(int fd, const std::vector<std::string>& words, const OutputSink& sink, int silenceMs,
               int& status) {
  std::string payload;
  for (const std::string& w : words) payload += w + '\0';
  const std::string request = frame(REQUEST, payload);
  const StopSignals signals;
  if (!sendAll(fd, request)) return Reply::lost;
  bool declined = false;
  const Reply r =
      readFrames(fd, silenceMs, signals.waitMask(), [&](char type, const std::string& bytes) {
        if (type == OUT) sink(1, bytes);
        if (type == ERR) sink(2, bytes);
        if (type == EXIT) status = std::atoi(bytes.c_str());
        declined = type == DECLINE;
        return type == EXIT || type == DECLINE;
      });
  return r == Reply::exited && declined ? Reply::declined : r;
}

WarmTools::WarmTools(bool enabled) {
  session = new Session;
  session->enabled = enabled;
}

WarmTools::~WarmTools() {
  delete session;
  session = nullptr;
}

std::optional<int> runWarm(const std::string& command, const OutputSink& sink) {
  if (!session || !session->enabled) return std::nullopt;
  Session& s = *session;
  if (!s.tableRead) {
    s.tableRead = true;
    s.hostDir = hostDirectory();
    if (const std::optional<std::string> text = util::readFile(s.hostDir + "/toolhost.table")) {
      s.table = parseToolTable(*text);
    }
  }
  if (!s.table) return std::nullopt;
  const std::optional<WarmCommand> warm = recognise(command, *s.table, ::getenv);
  if (!warm) return std::nullopt;
  if (!s.connection) {
    const StopSignals signals;
    if (!connectHost(s, signals)) return std::nullopt;
  }
  std::vector<std::string> words = {warm->tool, util::realPath(".")};
  words.insert(words.end(), warm->args.begin(), warm->args.end());
  int status = 0;
  switch (exchange(s.connection.get(), words, sink, 30000, status)) {
    case Reply::exited: return (status & 0xff) << 8;
    case Reply::declined: return std::nullopt;
    case Reply::stopped: killHost(s); throw BuildFailure::interruption();
    case Reply::lost: break;
  }
  killHost(s);
  giveUp(s, "was lost");
  return std::nullopt;
}

int stopToolHosts() {
  const std::string dir = socketDirectory(true);
  if (dir.empty()) return 0;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.c_str()), ::closedir);
  if (!listing) return 0;
  std::vector<std::string> sockets;
  while (const dirent* e = ::readdir(listing.get())) {
    const std::string name = e->d_name;
    if (name.ends_with(".sock")) sockets.push_back(dir + "/" + name);
  }
  int stopped = 0;
  for (const std::string& path : sockets) {
    const util::Fd fd(connectTo(path));
    if (!fd) {
      if (errno == ECONNREFUSED) ::unlink(path.c_str());
      continue;
    }
    const std::string stop = frame(STOP, "");
    if (!sendAll(fd.get(), stop)) continue;
    // The host answers, then ends; its socket is gone once the connection closes.
    char block[256];
    while (util::readSome(fd.get(), block, sizeof block) > 0) {
    }
    ++stopped;
  }
  return stopped;
}

}  // namespace kvmake
