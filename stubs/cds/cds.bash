# Sourced by the tools' scripts. kv_cds ARCHIVE FILE... sets the array kv_cds_flags to the JVM
# options that start from ARCHIVE, the class archive made for the tool (stubs/cds/dump.cmake),
# when it can be trusted: it lies where it was made, its size is the one recorded in ARCHIVE.ok
# then, and neither the JDK recorded there nor any FILE (the class path's jars) is newer.
# Otherwise, and when KVTOOLS_PLAIN_JVM is set, the array stays empty and the JVM starts as it
# would without an archive. The JVM checks the archive's header itself and passes over one that
# does not match it; its messages about archives are turned off, so that a passed-over archive
# changes nothing a user sees. The size check is ours because the JVM crashes on a truncated
# archive instead of passing it over; the others because an archive that the JVM refuses costs
# more than none (it then shares none of the JDK's own classes either).
kv_cds() {
  kv_cds_flags=()
  [ -z "${KVTOOLS_PLAIN_JVM:-}" ] || return 0
  local archive=$1 size jdk made_in file
  shift
  case $archive in *:*) return 0 ;; esac # the JVM would split the option at the colon
  { read -r size jdk && read -r made_in; } 2>/dev/null <"$archive.ok" || return 0
  [ "$made_in" = "${archive%/*}" ] || return 0 # moved: the class path would not match
  [ "$(stat -c %s -- "$archive" 2>/dev/null)" = "$size" ] || return 0
  for file in "$jdk" "$@"; do
    ! [ "$file" -nt "$archive" ] || return 0
  done
  kv_cds_flags=(-Xshare:auto "-XX:SharedArchiveFile=$archive" -Xlog:cds=off -Xlog:cds+dynamic=off)
}
