# Helpers shared by every subsystem folder.
#
# Subsystem libraries are static archives, but reflected classes register
# themselves through static objects that nothing references by name. Every
# program and test therefore links each of our libraries it needs whole,
# exactly once (vek_link); between libraries the dependencies are ordinary.

set_property(GLOBAL PROPERTY VEK_LIBRARIES "")

# ---- layers -----------------------------------------------------------------
# cmake/layers.txt names every library folder and what it may include. Each
# library compiles against a folder of its own in the build tree that holds
# links to exactly those folders, so an include that the table does not allow
# does not compile (the test "Layering" names such includes in the sources).

set(VEK_LAYER_TABLE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEK_LAYER_TABLE})
file(STRINGS ${VEK_LAYER_TABLE} _vek_layer_rows REGEX "^[a-z*]")
set(_vek_layer_private ${_vek_layer_rows})
list(FILTER _vek_layer_rows EXCLUDE REGEX "^private ")
list(FILTER _vek_layer_private INCLUDE REGEX "^private ")
list(TRANSFORM _vek_layer_private REPLACE "^private[ \t]+([^ \t]+).*$" "\\1")

# The patterns a row allows, for the library folder; NOTFOUND without a row.
function(_vek_layer_row folder out)
  set(result NOTFOUND)
  foreach(row ${_vek_layer_rows})
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(POP_FRONT fields pattern)
    if(pattern STREQUAL folder)
      set(result ${fields})
      break()
    endif()
    if(pattern MATCHES "^(.*)/[*]$")
      set(parent ${CMAKE_MATCH_1})
      if(folder MATCHES "^${parent}/[^/]+$")
        set(result ${fields})
      endif()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Every library folder of the table that exists.
function(_vek_layer_folders out)
  set(result "")
  foreach(row ${_vek_layer_rows})
    string(REGEX REPLACE "[ \t]+.*" "" pattern "${row}")
    if(pattern MATCHES "^(.*)/[*]$")
      file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1}/*)
      foreach(child ${children})
        if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${child})
          list(APPEND result ${child})
        endif()
      endforeach()
    elseif(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${pattern})
      list(APPEND result ${pattern})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The include folder of the library in folder (relative to the source root).
function(_vek_include_view name folder out)
  _vek_layer_row(${folder} allowed)
  if(NOT allowed)
    message(FATAL_ERROR "${folder}: no row in cmake/layers.txt")
  endif()
  if("*" IN_LIST allowed)
    set(${out} ${PROJECT_SOURCE_DIR} PARENT_SCOPE)
    return()
  endif()
  _vek_layer_folders(libraries)
  set(expose ${folder})
  foreach(pattern ${allowed})
    if(pattern MATCHES "^(.*)/[*]$")
      set(below ${CMAKE_MATCH_1})
      foreach(lib ${libraries})
        if(lib STREQUAL below OR lib MATCHES "^${below}/")
          list(APPEND expose ${lib})
        endif()
      endforeach()
    elseif(pattern IN_LIST libraries)
      list(APPEND expose ${pattern})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES expose)

  set(view ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${view})
  foreach(lib ${expose})
    # A folder that holds other libraries, or headers private to it that this
    # library may not see, is linked entry by entry, without them.
    set(split FALSE)
    set(hidden "")
    foreach(other ${libraries})
      if(other MATCHES "^${lib}/")
        set(split TRUE)
      endif()
    endforeach()
    if(NOT lib STREQUAL folder)
      foreach(file ${_vek_layer_private})
        get_filename_component(owner ${file} DIRECTORY)
        if(owner STREQUAL lib)
          set(split TRUE)
          list(APPEND hidden ${file})
        endif()
      endforeach()
    endif()
    if(NOT split)
      get_filename_component(parent ${view}/${lib} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${lib} ${view}/${lib} SYMBOLIC)
      continue()
    endif()
    file(MAKE_DIRECTORY ${view}/${lib})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${lib}/*)
    foreach(entry ${entries})
      if(NOT entry IN_LIST libraries AND NOT entry IN_LIST hidden)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${view}/${entry} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# ---- libraries ----------------------------------------------------------------

# Collects lib and everything it depends on among our libraries.
function(_vek_closure out)
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_property(deps TARGET ${lib} PROPERTY VEK_DEPS)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vek_link(<target> lib...): links our libraries and their dependencies whole.
function(vek_link target)
  _vek_closure(all ${ARGN})
  foreach(lib ${all})
    get_property(type TARGET ${lib} PROPERTY TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${target} PRIVATE ${lib})
    else()
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
  endforeach()
endfunction()

# vek_library(<name> [DEPS our libs...] [LIBS external libs...] [EXCLUDE regex...])
# Builds every .cpp/.c below the current folder into one static library; a
# folder with headers only becomes an interface library.
function(vek_library name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    set_property(TARGET ${name} PROPERTY VEK_DEPS ${A_DEPS})
    return()
  endif()
  _vek_add_static(${name} "${srcs}" "${A_DEPS}" "${A_LIBS}")
endfunction()

# Our libraries never link each other directly: programs link the whole set
# (vek_link), and a library takes only the compile settings of its deps. Its
# sources see the include folder of its layer (_vek_include_view); programs
# and tests that link it include from the source root.
function(_vek_add_static name srcs deps libs)
  add_library(${name} STATIC ${srcs})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  _vek_include_view(${name} ${folder} view)
  target_include_directories(${name} PRIVATE ${view} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${libs})
  # The packages' include folders of the deps, without the source root.
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" root_regex "${PROJECT_SOURCE_DIR}")
  foreach(dep ${deps})
    target_include_directories(${name} PUBLIC
      "$<FILTER:$<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>,EXCLUDE,^${root_regex}$>")
    target_compile_definitions(${name} PUBLIC $<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  set_property(TARGET ${name} PROPERTY VEK_DEPS ${deps})
endfunction()

# vek_test(<name> DIR <folder under tests/> DEPS our libs... [LIBS ...])
# One GoogleTest executable per subsystem, from every *.cpp below DIR.
function(vek_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS;LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/${A_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
      VEK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
      VEK_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  vek_link(${name} vek_testsupport ${A_DEPS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest_main GTest::gtest GTest::gmock)
  # The test environment (headless drivers, leak suppressions) is set by the
  # test support library itself, so every way of running a test gets it.
  if(A_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${A_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
