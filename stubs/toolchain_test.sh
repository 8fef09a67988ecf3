#!/usr/bin/env bash
# Takes a tiny suite through the steps kvmake runs: compile against the API jars, preverify,
# pack, run from its JAD and its JAR, and the release path through ProGuard. Then checks how
# the preverifier and the emulator fail. The work directory has a space in its name, as a
# user's project folder may, and is kept when a check fails.
#
#   toolchain_test.sh BIN_DIR LIB_DIR ECJ JAR PROGUARD_JAR
set -uo pipefail
if (($# != 5)); then
  echo "usage: toolchain_test.sh BIN_DIR LIB_DIR ECJ JAR PROGUARD_JAR" >&2
  exit 2
fi
bin=$1 ecj=$3 jar=$4 proguard_jar=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/kvtools stubs.XXXXXX") || exit 1
cd "$work" || exit 1
failures=0
# The jars are read from the work directory, so that their paths have a space too.
mkdir lib && cp "$2/midpapi.jar" "$2/cldcapi.jar" lib/ || exit 1
api="$work/lib/midpapi.jar:$work/lib/cldcapi.jar"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a command, keeping its status and its output for the checks that follow.
run() {
  timeout 120 "$@" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  stdout=$(cat "$work/out.txt")
  stderr=$(cat "$work/err.txt")
}

# expect NAME STATUS STDOUT STDERR: STDERR is a whole line of the error output, or empty when
# there must be none.
expect() {
  [ "$status" = "$2" ] || fail "$1: status $status, expected $2 (stderr: $stderr)"
  [ "$stdout" = "$3" ] || fail "$1: printed '$stdout', expected '$3'"
  if [ -z "$4" ]; then
    [ -z "$stderr" ] || fail "$1: unexpected error output: $stderr"
  else
    grep -Fxq -- "$4" <<<"$stderr" || fail "$1: error '$stderr', expected the line '$4'"
  fi
}

# The major version of a class file (bytes 6 and 7), in hex.
class_version() {
  od -An -tx1 -j6 -N2 "$1" | tr -d ' \n'
}

mkdir -p src/com/example helper/com/example build res
# Compiled without StackMap attributes, so that only the preverifier can give it one.
cat >helper/com/example/Helper.java <<'EOF'
package com.example;

final class Helper {
    static int sum(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) {
            s += i;
        }
        return s;
    }
}
EOF
cat >src/com/example/Game.java <<'EOF'
package com.example;

import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

public class Game extends MIDlet implements Runnable {
    protected void startApp() {
        Display.getDisplay(this).setCurrent(new Board());
        System.out.println("score " + Helper.sum(5));
        new Thread(this).start();
    }

    // Like a game's main loop, this thread never ends by itself.
    public void run() {
        while (true) {
            try {
                Thread.sleep(1000);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    protected void pauseApp() {}

    protected void destroyApp(boolean unconditional) {}
}
EOF
cat >src/com/example/Board.java <<'EOF'
package com.example;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

class Board extends Canvas {
    int lastKey;

    protected void paint(Graphics g) {
        g.setColor(0xffffff);
        g.fillRect(0, 0, getWidth(), getHeight());
    }

    protected void keyPressed(int keyCode) {
        lastKey = keyCode;
    }
}
EOF
cat >src/com/example/Other.java <<'EOF'
package com.example;

import javax.microedition.midlet.MIDlet;

public class Other extends MIDlet {
    protected void startApp() {
        System.out.println("other started");
    }

    protected void pauseApp() {}

    protected void destroyApp(boolean unconditional) {}
}
EOF
cat >src/com/example/Crash.java <<'EOF'
package com.example;

import javax.microedition.midlet.MIDlet;

public class Crash extends MIDlet {
    protected void startApp() {
        throw new RuntimeException("boom");
    }

    protected void pauseApp() {}

    protected void destroyApp(boolean unconditional) {}
}
EOF
# Only the phone's API is there to compile against: a JDK class must not resolve.
cat >src/com/example/Modern.java <<'EOF'
package com.example;

class Modern {
    String text() {
        return new StringBuilder().append(1).toString();
    }
}
EOF

run "$ecj" -source 1.3 -target 1.1 -bootclasspath "$api" -d build helper/com/example/Helper.java
expect "compile the helper" 0 "" ""
! grep -aq StackMap build/com/example/Helper.class ||
  fail "fixture: the helper was compiled with a StackMap already"
run "$ecj" -source 1.3 -target cldc1.1 -nowarn -bootclasspath "$api" -g:source,lines,vars \
  -sourcepath src -classpath build -d build src/com/example/Game.java \
  src/com/example/Other.java src/com/example/Crash.java
expect "compile the game" 0 "" ""
run "$ecj" -source 1.3 -target cldc1.1 -nowarn -bootclasspath "$api" -d modern \
  src/com/example/Modern.java
[ "$status" != 0 ] || fail "a JDK-only class (StringBuilder) compiled against the API jars"

run "$bin/preverify" -d "$work/preverify" -classpath "$api" "$work/build"
expect "preverify" 0 "" ""
for class in Game Board Helper Other Crash; do
  version=$(class_version "preverify/com/example/$class.class")
  [ "$version" = 002d ] || fail "preverify/com/example/$class.class: version 0x$version, not 45"
done
# Only methods that branch need a StackMap; the game's loop and the helper's do.
for class in Game Helper; do
  grep -aq StackMap "preverify/com/example/$class.class" ||
    fail "preverify/com/example/$class.class has no StackMap"
done

midlet_attributes="MIDlet-Name: Demo
MIDlet-Vendor: Example
MIDlet-Version: 1.0
MicroEdition-Configuration: CLDC-1.1
MicroEdition-Profile: MIDP-2.0"
mkdir -p deploy
printf '%s\nMIDlet-1: Demo, , com.example.Game\n' "$midlet_attributes" >MANIFEST.MF
printf '%s\n' "$midlet_attributes" >BARE.MF
run "$jar" cfm deploy/game.jar MANIFEST.MF -C preverify . -C res .
expect "pack game.jar" 0 "" ""
run "$jar" cfm deploy/bare.jar BARE.MF -C preverify .
expect "pack bare.jar" 0 "" ""
jad() { # FILE JAR-URL [MIDlet-1]
  { printf '%s\nMIDlet-Jar-URL: %s\n' "$midlet_attributes" "$2"
    [ -z "${3-}" ] || printf 'MIDlet-1: %s\n' "$3"; } >"deploy/$1"
}
jad game.jad game.jar "Demo, , com.example.Game"
jad other.jad game.jar "Other, /icon.png, com.example.Other"
jad manifest.jad game.jar
jad served.jad "http://example.com/games/game.jar" "Demo, , com.example.Game"
jad gone.jad gone.jar "Demo, , com.example.Game"
jad missing-class.jad game.jar "Demo, , com.example.Missing"
jad crash.jad game.jar "Crash, , com.example.Crash"
jad no-class.jad game.jar "Demo"
mkdir -p link
ln -s "$bin/emulator" link/emulator

deploy=$work/deploy
# A run lasts until the MIDlet ends or a limit is reached: the game paints a frame, Other
# paints nothing and gets a time.
# name; directory; emulator; arguments (split at spaces); status; output; a line of the errors
emulator_cases=(
  "from the JAD;deploy;$bin/emulator;-Xframes:1 -Xdescriptor:game.jad;0;score 10;"
  "from the JAR;deploy;$bin/emulator;-Xframes:1 game.jar;0;score 10;"
  "the JAR is beside the JAD, not in the current directory;.;$bin/emulator;-Xframes:1 -Xdescriptor:deploy/game.jad;0;score 10;"
  "the JAD's MIDlet-1 counts, not the manifest's;deploy;$bin/emulator;-Xtime:0.2 -Xdescriptor:other.jad;0;other started;"
  "a JAD without MIDlet-1 takes the manifest's;deploy;$bin/emulator;-Xframes:1 -Xdescriptor:manifest.jad;0;score 10;"
  "a JAR URL of a server names the file beside the JAD;deploy;$bin/emulator;-Xframes:1 -Xdescriptor:served.jad;0;score 10;"
  "started through a link to the script;deploy;$work/link/emulator;-Xframes:1 game.jar;0;score 10;"
  "missing JAD;deploy;$bin/emulator;-Xdescriptor:missing.jad;1;;emulator: cannot read missing.jad: no such file"
  "missing JAR;deploy;$bin/emulator;missing.jar;1;;emulator: cannot open missing.jar: no such file"
  "the JAD's JAR is missing;deploy;$bin/emulator;-Xdescriptor:gone.jad;1;;emulator: cannot open $deploy/gone.jar: no such file"
  "no MIDlet-1 in the JAR;deploy;$bin/emulator;bare.jar;1;;emulator: no MIDlet-1 in the manifest of bare.jar"
  "MIDlet-1 without a class;deploy;$bin/emulator;-Xdescriptor:no-class.jad;1;;emulator: MIDlet-1 is not \"Name, Icon, Class\": Demo"
  "class not found;deploy;$bin/emulator;-Xdescriptor:missing-class.jad;1;;emulator: class com.example.Missing not found in $deploy/game.jar"
  "startApp throws;deploy;$bin/emulator;-Xdescriptor:crash.jad;1;;emulator: com.example.Crash threw java.lang.RuntimeException: boom in startApp"
  "unknown option;deploy;$bin/emulator;-Xdevice:phone game.jar;2;;usage: emulator [options] -Xdescriptor:JAD | emulator [options] JAR"
  "no suite;deploy;$bin/emulator;-Xframes:1;2;;usage: emulator [options] -Xdescriptor:JAD | emulator [options] JAR"
)
for row in "${emulator_cases[@]}"; do
  IFS=';' read -r name dir emulator arguments want_status want_out want_err <<<"$row"
  read -r -a args <<<"$arguments"
  cd "$dir" || exit 1
  run "$emulator" "${args[@]}"
  cd "$work" || exit 1
  expect "emulator, $name" "$want_status" "$want_out" "$want_err"
done

# name; arguments (split at spaces); status; last error line
usage="usage: preverify -d DIR -classpath PATH[:PATH...] INPUT..."
api_here=lib/midpapi.jar:lib/cldcapi.jar
preverify_cases=(
  "no arguments;;2;$usage"
  "no input;-d out -classpath $api_here;2;$usage"
  "no output directory;-classpath $api_here build;2;$usage"
  "-d without its value;-classpath $api_here build -d;2;$usage"
  "unknown option;-d out -classpath $api_here -nonative build;2;$usage"
  "missing input;-d out -classpath $api_here nothere;1;preverify: cannot read input nothere"
  "missing class path entry;-d out -classpath $api_here:nothere.jar build;1;preverify: cannot read class path entry nothere.jar"
  "ProGuard fails on an input that is no JAR;-d out -classpath $api_here broken.jar;1;preverify: ProGuard failed with status 1"
)
echo "not a zip file" >broken.jar
for row in "${preverify_cases[@]}"; do
  IFS=';' read -r name arguments want_status want_err <<<"$row"
  read -r -a args <<<"$arguments"
  run "$bin/preverify" "${args[@]}"
  expect "preverify, $name" "$want_status" "" "$want_err"
done

# The release path: ProGuard renames what it may, and keeps what the device calls by name
# (the MIDlet's class, and methods that override the API's). It fails on any reference the
# API jars cannot resolve, so this also checks that they hold what the game uses.
{ echo "-injars build"
  echo "-outjars obfuscated"
  for entry in midpapi cldcapi; do echo "-libraryjars '$work/lib/$entry.jar'"; done
  echo "-defaultpackage ''"
  echo "-overloadaggressively"
  echo "-allowaccessmodification"
  echo "-keep public class ** extends javax.microedition.midlet.MIDlet { public *; }"
} >release.pro
run java -jar "$proguard_jar" @release.pro
[ "$status" = 0 ] || fail "ProGuard release run: status $status: $stdout $stderr"
for method in paint keyPressed; do
  grep -aqs "$method" obfuscated/*.class ||
    fail "ProGuard renamed or removed $method, which overrides Canvas.$method"
done
run "$bin/preverify" -d release -classpath "$api" obfuscated
expect "preverify the release" 0 "" ""
run "$jar" cfm deploy/release.jar MANIFEST.MF -C release .
expect "pack release.jar" 0 "" ""
cd deploy || exit 1
run "$bin/emulator" -Xframes:1 release.jar
cd "$work" || exit 1
expect "emulator, release" 0 "score 10" ""

if ((failures)); then
  echo "$failures check(s) failed; the work directory is kept: $work" >&2
  exit 1
fi
rm -rf "$work"
echo "all checks passed"
