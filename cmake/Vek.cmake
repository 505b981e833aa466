# Helpers shared by every subsystem folder.
#
# Subsystem libraries are static archives, but reflected classes register
# themselves through static objects that nothing references by name. Every
# program and test therefore links each of our libraries it needs whole,
# exactly once (vek_link); between libraries the dependencies are ordinary.

set_property(GLOBAL PROPERTY VEK_LIBRARIES "")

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
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# vek_library(<name> [DEPS our libs...] [LIBS external libs...] [EXCLUDE regex...])
# Builds every .cpp/.c below the current folder into one static library.
function(vek_library name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  _vek_add_static(${name} "${srcs}" "${A_DEPS}" "${A_LIBS}")
endfunction()

# Our libraries never link each other directly: programs link the whole set
# (vek_link), and a library takes only the compile settings of its deps.
function(_vek_add_static name srcs deps libs)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${libs})
  foreach(dep ${deps})
    target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PUBLIC $<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  set_property(TARGET ${name} PROPERTY VEK_DEPS ${deps})
endfunction()

# vek_test(<name> DIR <folder under tests/> DEPS our libs... [LIBS ...])
# One GoogleTest executable per subsystem, from every *.cpp below DIR.
function(vek_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS;LIBS" ${ARGN})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()
