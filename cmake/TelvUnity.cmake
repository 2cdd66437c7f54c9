# Unity builds: the files of a library or test program compile as a few units of
# TELV_UNITY_BATCH_SIZE files each. Every compile of this tree starts by loading a precompiled
# header of 135 to 210 MB, which costs 3.5 to 6 s of processor time on the kind of virtual
# machine the project builds on (most of it page faults), more than most files' own code; a
# unit loads it once for all its files. Measured on parts of the tree: a third to a seventh of
# their processor time.
#
# The units are written by this file, not by CMake's UNITY_BUILD: CMake's units name their files
# by absolute paths, so a second clone would miss the compiler cache for every unit. Ours name
# them relative to the unit (`../../toolkit/bars/CExtDockBar.cpp`), which is the same text in
# every clone whose build folder sits at the same place in it.
#
# Files of one unit share one translation unit: their file-level names (static functions and
# variables, anonymous namespaces, macros, using-directives) meet. Give such names the name of
# their file; scripts/unity-names lists the internal names that two files of one target define.
# A file that cannot share a unit goes into TELV_UNITY_ALONE (path from the top of the tree).
# TELV_UNITY_BUILD=OFF compiles every file alone, as an edit-compile loop wants.
#
# Included at the end of the top-level CMakeLists, after cmake/TelvPch.cmake, once every
# library and test program exists.
# On by default: a cold build of the whole tree takes a fraction of the time of one that compiles
# every file alone. A build with it off (an edit-compile loop) runs scripts/unity-names as a test,
# so that no two files of a target come to define one file-level name.
option(TELV_UNITY_BUILD "Compile the files of each library and test program in units" ON)
set(TELV_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unit of a unity build")

# Files that compile alone, with the reason.
set(TELV_UNITY_ALONE)

set(_telv_unity_products
    framework telv_engine telv_controls telv_app telvsim
    zz_foundation zz_paint zz_controls zz_bars zz_menus zz_themes_office zz_popups
    zz_richcontent zz_grid zz_gridcells zz_gridviews zz_formula zz_ribbon zz_shell)

# _telv_unity_target(<target>): replaces the target's C++ files by units of them.
function(_telv_unity_target target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_bin ${target} BINARY_DIR)
  set(_keep)
  set(_files)
  foreach(_s ${_sources})
    if(_s MATCHES "^\\$<" OR NOT _s MATCHES "\\.(cpp|cxx|cc)$")
      list(APPEND _keep ${_s})
      continue()
    endif()
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${_dir})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_abs})
    set(_alone OFF)
    if(_rel MATCHES "^\\.\\./" OR _rel IN_LIST TELV_UNITY_ALONE)
      set(_alone ON)
    else()
      # A file with flags of its own (or one made during the build) compiles alone.
      foreach(_p COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                 SKIP_UNITY_BUILD_INCLUSION GENERATED)
        get_source_file_property(_v ${_abs} TARGET_DIRECTORY ${target} ${_p})
        if(_v)
          set(_alone ON)
        endif()
      endforeach()
    endif()
    if(_alone)
      list(APPEND _keep ${_s})
    else()
      list(APPEND _files ${_abs})
    endif()
  endforeach()
  list(LENGTH _files _n)
  if(_n LESS 2)
    return()
  endif()
  set(_unitdir ${_bin}/${target}.unity)
  file(RELATIVE_PATH _up ${_unitdir} ${CMAKE_SOURCE_DIR})
  string(REGEX REPLACE "/$" "" _up "${_up}")
  set(_units)
  set(_text "")
  set(_count 0)
  set(_index 0)
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE 0 ${_last})
    list(GET _files ${_i} _abs)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_abs})
    string(APPEND _text "#include \"${_up}/${_rel}\"\n")
    math(EXPR _count "${_count} + 1")
    if(_count EQUAL TELV_UNITY_BATCH_SIZE OR _i EQUAL _last)
      set(_unit ${_unitdir}/unit_${_index}.cpp)
      # Written only when it changes, so a new configure recompiles nothing.
      set(_old "")
      if(EXISTS ${_unit})
        file(READ ${_unit} _old)
      endif()
      if(NOT _old STREQUAL _text)
        file(WRITE ${_unit} "${_text}")
      endif()
      list(APPEND _units ${_unit})
      set(_text "")
      set(_count 0)
      math(EXPR _index "${_index} + 1")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_keep} ${_units})
  # A test fixture in a file's anonymous namespace is the base of the test classes GoogleTest
  # declares outside it; in a .cpp that is the unit's main file the compiler accepts that, in
  # one a unit includes it warns as if a header did it, which no other unit ever reads.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()

if(TELV_UNITY_BUILD)
  get_property(_telv_unity_tests GLOBAL PROPERTY TELV_TEST_TARGETS)
  foreach(_t ${_telv_unity_products} ${_telv_unity_tests})
    if(TARGET ${_t})
      _telv_unity_target(${_t})
    endif()
  endforeach()
endif()

# A build that compiles every file alone checks that no two files of a target define one
# internal name, so that the unity build of the same tree compiles them as before.
if(NOT TELV_UNITY_BUILD)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME unity_names
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/unity-names ${CMAKE_BINARY_DIR})
    set_tests_properties(unity_names PROPERTIES LABELS build TIMEOUT 900)
  endif()
endif()
