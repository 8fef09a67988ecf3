# Writes the table by which kvmake recognises the Java tools its tool host may run (the format is
# described in kvmake/warm.h). Run as `cmake -P` with OUT, JAVA, ECJ, PROGUARD, PREVERIFY and
# FLAGS (a list) set. The JDK's javac and jar are the host's own, beside its java.
get_filename_component(java ${JAVA} REALPATH)
get_filename_component(jdk_bin ${java} DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/ecj.cmake)
get_filename_component(ecj ${ECJ} REALPATH)
file(SHA256 ${ecj} ecj_hash)
kv_ecj_jar(${ecj} ecj_jar)
file(SHA256 ${PROGUARD} proguard_hash)
file(SHA256 ${PREVERIFY} preverify_hash)
string(REPLACE ";" " " flags "${FLAGS}")
set(table "java ${java}\njavac ${jdk_bin}/javac\njar ${jdk_bin}/jar\n")
# The ecj wrapper is recognised only when it runs one jar that exists, as the one found here.
if(ecj_jar)
  string(APPEND table "ecj ${ecj} ${ecj_hash} ${ecj_jar}\n")
endif()
string(APPEND table "proguard ${proguard_hash} ${PROGUARD}\npreverify ${preverify_hash}\n")
string(APPEND table "flags ${flags}\n")
file(WRITE ${OUT}.new "${table}")
file(RENAME ${OUT}.new ${OUT})
