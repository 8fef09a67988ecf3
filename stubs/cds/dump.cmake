# Makes one class archive for a Java tool: a training run lists the classes the tool loads,
# then the JVM dumps them, with the JDK's own that they need, into LIB/<name>.jsa. Beside it,
# LIB/<name>.jsa.ok says "<size of the archive> <the JDK file it was made with>" and, on a line
# of its own, LIB; the tools' scripts (cds.bash) pass the archive to the JVM only while it lies
# in LIB with that size and neither the JDK nor a jar of the class path is newer than it.
#
#   cmake -DPARAMS=<file written by kv_cds_archive> -DLIB=<lib/kvtools directory> -P dump.cmake
#
# PARAMS sets kv_cds_name, kv_cds_java, kv_cds_classpath (entries under the tools' own directory
# written as <LIB>/...), kv_cds_main or kv_cds_jar, kv_cds_options and kv_cds_training (where
# <TMP> is a scratch directory). A failing training run is an error: the tool itself is broken.
# A JVM that cannot dump leaves no archive, with a warning, and the tools start as without one.
# The archive and its line are replaced whole: the old line goes first, the new one comes last.
cmake_minimum_required(VERSION 3.20)
include(${PARAMS})
file(REAL_PATH "${LIB}" lib)
set(archive ${lib}/${kv_cds_name}.jsa)
set(stamp ${archive}.ok)
set(tmp ${lib}/.${kv_cds_name}.cds)
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp}/scratch)
file(REMOVE ${stamp})

# The class path exactly as the tool's script spells it: the archive holds it and the JVM
# compares it on every start.
string(REPLACE "<LIB>" "${lib}" classpath "${kv_cds_classpath}")
string(REPLACE ";" ":" classpath "${classpath}")
string(REPLACE "<TMP>" "${tmp}/scratch" training "${kv_cds_training}")
string(REPLACE "<LIB>" "${lib}" training "${training}")
if(kv_cds_jar)
  string(REPLACE "<LIB>" "${lib}" jar "${kv_cds_jar}")
  set(start -jar ${jar})
  set(classpath ${jar})
else()
  set(start -cp ${classpath} ${kv_cds_main})
endif()

function(give_up why log)
  if(EXISTS ${log})
    file(READ ${log} text)
    set(why "${why}:\n${text}")
  endif()
  file(REMOVE ${archive})
  file(WRITE ${stamp} "none\n")
  file(REMOVE_RECURSE ${tmp})
  message(WARNING "${kv_cds_name}: no class archive, the tool starts without one: ${why}")
endfunction()

execute_process(
  COMMAND ${kv_cds_java} -XX:DumpLoadedClassList=${tmp}/classes.txt ${kv_cds_options}
    ${start} ${training}
  WORKING_DIRECTORY ${tmp}/scratch
  OUTPUT_FILE ${tmp}/training.log ERROR_FILE ${tmp}/training.log
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${tmp}/training.log log)
  file(REMOVE ${archive})
  file(REMOVE_RECURSE ${tmp})
  message(FATAL_ERROR "${kv_cds_name}: the training run failed (${status}):\n${log}")
endif()
if(NOT EXISTS ${tmp}/classes.txt)
  give_up("the JVM wrote no class list" ${tmp}/training.log)
  return()
endif()

execute_process(
  COMMAND ${kv_cds_java} -Xshare:dump -XX:SharedClassListFile=${tmp}/classes.txt
    -XX:SharedArchiveFile=${tmp}/archive.jsa ${kv_cds_options} -cp ${classpath}
  WORKING_DIRECTORY ${tmp}/scratch
  OUTPUT_FILE ${tmp}/dump.log ERROR_FILE ${tmp}/dump.log
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${tmp}/archive.jsa)
  give_up("the dump ended with ${status}" ${tmp}/dump.log)
  return()
endif()

# The JDK the archive belongs to: updating it in place makes its modules file newer.
execute_process(COMMAND ${kv_cds_java} -XshowSettings:properties -version
  OUTPUT_VARIABLE settings ERROR_VARIABLE settings)
string(REGEX MATCH "java\\.home = ([^\n]*)" home "${settings}")
set(jdk_file "${CMAKE_MATCH_1}/lib/modules")

file(SIZE ${tmp}/archive.jsa size)
file(RENAME ${tmp}/archive.jsa ${archive})
file(WRITE ${tmp}/stamp "${size} ${jdk_file}\n${lib}\n")
file(RENAME ${tmp}/stamp ${stamp})
file(REMOVE_RECURSE ${tmp})
