# What the content builder writes, as one text: the hashes of the sources of
# the code that writes the packages' bytes (the builder, the archive writer,
# and the engine's and the game's writers of the formats it stores) and the
# builder's class table (every class with its properties and the default
# values of the classes that files store). Written to OUT only when it
# changed, so that a relink of the builder that changes none of this remakes
# no package.
#
#   cmake -DBUILDER=<vekcontent> -DSOURCE_DIR=<root> -DOUT=<stamp> "-DFOLDERS=<a;b/*;...>" -P content_stamp.cmake
#
# A folder "x" counts with everything below it, "x/*" with its own files only.

cmake_minimum_required(VERSION 3.25)

set(text "")
foreach(folder ${FOLDERS})
  if(folder MATCHES "^(.*)/[*]$")
    file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${CMAKE_MATCH_1}/*.cpp ${SOURCE_DIR}/${CMAKE_MATCH_1}/*.h
         ${SOURCE_DIR}/${CMAKE_MATCH_1}/*.c)
  else()
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h
         ${SOURCE_DIR}/${folder}/*.c)
  endif()
  if(NOT files)
    message(FATAL_ERROR "content stamp: no sources in ${folder}")
  endif()
  list(SORT files)
  foreach(f ${files})
    file(SHA256 ${SOURCE_DIR}/${f} hash)
    string(APPEND text "${hash} ${f}\n")
  endforeach()
endforeach()

execute_process(COMMAND ${BUILDER} --classes RESULT_VARIABLE status OUTPUT_VARIABLE classes ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "content stamp: ${BUILDER} --classes failed (${status}): ${errors}")
endif()
string(APPEND text "${classes}")

set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
