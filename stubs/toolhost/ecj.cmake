# kv_ecj_jar(WRAPPER VAR): sets VAR to the jar that the Debian ecj wrapper script WRAPPER runs,
# or to "" when it does not run exactly one existing jar whose path the host's class path can
# carry. The table (table.cmake) and the host's class archive (stubs/CMakeLists.txt) both name
# the host's class path through it, so that they agree.
function(kv_ecj_jar wrapper var)
  get_filename_component(ecj ${wrapper} REALPATH)
  file(STRINGS ${ecj} jar REGEX "^JAVA_CLASSPATH=")
  string(REGEX REPLACE "^JAVA_CLASSPATH=" "" jar "${jar}")
  list(LENGTH jar lines)
  if(lines EQUAL 1 AND NOT jar MATCHES "[: ]" AND EXISTS "${jar}")
    set(${var} "${jar}" PARENT_SCOPE)
  else()
    set(${var} "" PARENT_SCOPE)
  endif()
endfunction()
