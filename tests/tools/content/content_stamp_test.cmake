# The stamp of what the content builder writes (cmake/content_stamp.cmake):
# written again only when the counted sources or the builder's class table
# changed, so that the packages, which depend on it, are made again only then.
#
#   cmake -DSCRIPT=<content_stamp.cmake> -DWORK=<empty folder> -P content_stamp_test.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/writer/a.cpp "int a;\n")
file(WRITE ${WORK}/src/writer/deep/b.h "int b;\n")
file(WRITE ${WORK}/src/formats/c.h "int c;\n")
file(WRITE ${WORK}/src/formats/deep/d.cpp "int d;\n")
file(WRITE ${WORK}/classes.txt "Thing stored : Object | \\\\Size=1\n")
file(WRITE ${WORK}/builder "#!/bin/sh\n[ \"$1\" = --classes ] && exec cat ${WORK}/classes.txt\nexit 3\n")
file(CHMOD ${WORK}/builder PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(stamp ${WORK}/out.stamp)
# A time long past, to tell whether the stamp was written again.
set(past 1000000000)

function(run_stamp builder out_status)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILDER=${builder} -DSOURCE_DIR=${WORK}/src -DOUT=${stamp}
                          "-DFOLDERS=writer;formats/*" -P ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  set(${out_status} ${status} PARENT_SCOPE)
endfunction()

# Runs the stamp after a step; expect "kept" or "written".
function(check step expected)
  execute_process(COMMAND touch -d @${past} ${stamp})
  cmake_language(EVAL CODE "${step}")
  run_stamp(${WORK}/builder status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${step}: the stamp failed (${status})")
  endif()
  file(TIMESTAMP ${stamp} now "%s" UTC)
  if(now STREQUAL past)
    set(got kept)
  else()
    set(got written)
  endif()
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${step}: the stamp was ${got}, not ${expected}")
  endif()
endfunction()

run_stamp(${WORK}/builder status)
if(NOT status EQUAL 0 OR NOT EXISTS ${stamp})
  message(FATAL_ERROR "the first stamp was not written (${status})")
endif()
check("" kept)
check("file(TOUCH ${WORK}/src/writer/a.cpp)" kept)
check("file(WRITE ${WORK}/src/writer/deep/b.h \"int b2;\\n\")" written)
check("file(WRITE ${WORK}/src/formats/c.h \"int c2;\\n\")" written)
# A folder named with /* counts its own files only.
check("file(WRITE ${WORK}/src/formats/deep/d.cpp \"int d2;\\n\")" kept)
check("file(WRITE ${WORK}/classes.txt \"Thing stored : Object | \\\\\\\\Size=2\\n\")" written)
check("file(WRITE ${WORK}/src/writer/new.h \"int n;\\n\")" written)

# A builder that cannot tell its classes fails the stamp and keeps the old one.
file(READ ${stamp} before)
run_stamp(/bin/false status)
file(READ ${stamp} after)
if(status EQUAL 0 OR NOT before STREQUAL after)
  message(FATAL_ERROR "a failing builder gave a stamp (${status})")
endif()
file(REMOVE_RECURSE ${WORK})
