# telv_add_test(<target> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [FIXTURES ...] [NO_TEST])
# Builds a GoogleTest executable and registers it with ctest: one wine process per
# executable. Under scripts/test every test program runs in a sandbox of its own (a copy of
# the prepared Wine prefix, its own Xvfb display and wineserver; scripts/test-sandbox), so
# ctest runs them side by side, GUI tests included. A test that needs a fixture runs in the
# sandbox named after its first fixture, where that fixture's setup prepared the prefix
# (wrap the setup and cleanup commands with TELV_FIXTURE_SANDBOX <fixture>). NO_TEST builds the
# program only, for a script of its own that runs it (a test of its own).
set(TELV_TEST_SANDBOX ${CMAKE_SOURCE_DIR}/scripts/test-sandbox)

# Commands of a fixture's setup and cleanup tests get the prefix of the fixture's sandbox:
#   add_test(NAME x_start COMMAND ${TELV_FIXTURE_SANDBOX} <fixture> bash setup.sh ...)
# Fixtures provide peers that answer within time-outs (serial lines): their sandboxes, and
# what their setup starts, run ahead of the other test programs (test-sandbox --priority).
set(TELV_FIXTURE_SANDBOX ${TELV_TEST_SANDBOX} --prefix-only --keep --priority)
# The command prefix for a test that runs in a fixture's sandbox:
#   add_test(NAME x COMMAND ${TELV_IN_FIXTURE_SANDBOX} <fixture> <command> ...)
set(TELV_IN_FIXTURE_SANDBOX ${TELV_TEST_SANDBOX} --keep --priority)

# Test programs build fast rather than run fast: light optimisation and no debug information
# (TELV_TEST_DEBUG_INFO=ON brings it back for a debugger). The product code keeps the build
# type's flags. The system and GoogleTest headers every test file reads are precompiled.
option(TELV_TEST_DEBUG_INFO "Debug information in the test programs" OFF)
set(TELV_TEST_COMPILE_OPTIONS -Og)
if(NOT TELV_TEST_DEBUG_INFO)
  list(APPEND TELV_TEST_COMPILE_OPTIONS -g0)
endif()
option(TELV_TEST_PCH "Precompiled headers for the test programs" ON)
set(TELV_TEST_PCH_HEADERS <windows.h> <ole2.h> <olectl.h> <commctrl.h> <tchar.h>
    <algorithm> <functional> <map> <memory> <string> <vector> <gtest/gtest.h>)

# Every toolkit library, each linked whole so that its start-up objects (window classes,
# registered messages, global tables) come along: the programs that test toolkit windows.
# The basic controls come with the popups' library; the grid's data side and the shell controls
# come with the grid cells (listed here as well, they would be linked twice: once here, once
# again behind the cells).
set(TELV_TOOLKIT_TEST_LIBS
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_themes_office>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_bars>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_popups>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_richcontent>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_ribbon>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_formula>"
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,zz_gridviews>")

# ctest starts the programs that take longest first, so the run ends about when the sum of the
# programs' times spread over the parallel jobs says, not when a long program that happened to
# start last ends (the test folders come in alphabetical order: the Office themes' programs,
# among the longest, would start last). A build folder that ran the tests orders by the times
# it measured; a new one (a clean clone, CI) by the seconds below, measured on a clean clone on
# 8 cores with 8 programs at a time (32-bit Wine through an emulator). A program missing here
# counts as a short one: a program that runs longer than about ten seconds belongs here, the
# longest first, or it may start last and end the run late. A program split into parts
# (SHARDS) is listed whole; each part gets its share.
set(TELV_TEST_SECONDS
    toolkit_popups_tests 276 toolkit_grid_tests 230 toolkit_themes_office_tests 188
    toolkit_docking_tests 169 toolkit_gridcells_tests 117 toolkit_colors_tests 113
    toolkit_lists_tests 108 app_layout_tests 106 fuzz_runs 101 app_tests 93 harness_run_com 93
    app_com_run_tests 91 app_session_tests 89 app_scope_run_tests 84 toolkit_richtext_tests 240
    app_config_pages_tests 62 app_toolbar_drag_tests 60 app_config_tests 53
    toolkit_menus_tests 52 app_scope_tests 52 toolkit_containers_tests 51
    toolkit_cmdbars3_tests 48 app_config_run_tests 46 toolkit_commands_tests 44
    toolkit_themes_office_tests_dpi144 43 app_run_tests 41
    app_theme_tests_office2010_silver_texts 39 app_theme_tests_office2010_black_texts 38
    app_theme_tests_office2007_obsidian_texts 37 app_theme_tests_office2007_lunablue_texts 37
    toolkit_themes_office_tests_dpi120 37 app_theme_tests_office2007_r1_texts 36
    app_theme_tests_office2007_silver_texts 35 app_theme_tests_office2010_white_texts 35
    app_theme_tests_office2007_obsidian_captions 30 app_theme_tests_office2007_r1_captions 30
    app_theme_tests_office2010_silver_captions 30 app_theme_tests_office2007_silver_captions 29
    fuzz_barstate_tests 29 app_theme_tests_office2010_black_captions 29
    app_theme_tests_office2007_lunablue_captions 29 toolkit_scroll_tests 28
    app_theme_tests_office2007_r2_lunablue_captions 27
    app_theme_tests_office2007_r2_silver_captions 27
    app_theme_tests_office2007_r2_obsidian_captions 27
    app_theme_tests_office2010_white_captions 27 toolkit_ncframe_tests 26
    toolkit_commandbars_tests 25 toolkit_tabs_tests 23 toolkit_controls_tests 23
    toolkit_bars_tests 23 test_scripts_tests 22 app_controls_tests 22 toolkit_art_tests 21
    app_panels_tests 20 toolkit_bitmap_imagemagick 19 fuzz_liststate_tests 19
    toolkit_richdoc_tests 18 toolkit_controls2_tests 18 toolkit_edits_tests 17
    toolkit_cmdbars3_ole_tests 17 framework_frames_tests 17 setup_tests 17
    toolkit_toolbars_tests 17 harness_run_web 16 toolkit_paint2_tests 16 toolkit_paint_tests 16
    engine_tests 16 build_scripts_skips_tests 15 framework_ui_tests 15
    toolkit_controls3_tests 14 toolkit_foundation_tests 14 toolkit_cmdbars3_heap_tests 14
    engine_com_tests 13 toolkit_paint3_tests 12 toolkit_bitmap_tests 12
    toolkit_menus_tests_de 12 setup_i386_tests 12 harness_tests 11 app_bars_tests 11
    toolkit_ribbon07_tests 11 toolkit_hooks_tests 11 toolkit_gallerypaint_tests 11
    toolkit_paint2_tests_dpi120 11 toolkit_officegrid_tests 11 app_first_focus_tests 10
    toolkit_paint2_tests_dpi120x96 10 toolkit_themes_office_tests_ribbon144 10
    toolkit_themes_office_tests_controls120 10)

# telv_test_cost(<test>): gives the test its time from that table.
function(telv_test_cost name)
  list(FIND TELV_TEST_SECONDS ${name} _at)
  if(_at GREATER -1)
    math(EXPR _at "${_at} + 1")
    list(GET TELV_TEST_SECONDS ${_at} _seconds)
    set_tests_properties(${name} PROPERTIES COST ${_seconds})
  endif()
endfunction()

# A test's time limit (300 s unless given) and labels.
function(_telv_test_time_and_labels name timeout labels)
  if(NOT timeout)
    set(timeout 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  telv_test_cost(${name})
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# The warnings and options every test file compiles with.
function(_telv_test_compile_options target)
  target_compile_options(${target} PRIVATE ${TELV_WARNINGS})
  foreach(_opt ${TELV_TEST_COMPILE_OPTIONS})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:${_opt}>)
  endforeach()
endfunction()

# One precompiled header serves every test program: it is built once by this small library
# with the test programs' flags and definitions (each program precompiling its own copy
# cost about 140 MB of disk and a compile per program).
function(_telv_test_pch_target)
  if(TARGET telv_test_pch)
    return()
  endif()
  add_library(telv_test_pch STATIC ${CMAKE_SOURCE_DIR}/tests/common/pch_anchor.cpp)
  target_link_libraries(telv_test_pch PRIVATE gmock gtest)
  _telv_test_compile_options(telv_test_pch)
  target_precompile_headers(telv_test_pch PRIVATE ${TELV_TEST_PCH_HEADERS})
endfunction()

# The entry point every test program shares, compiled once for all of them.
function(_telv_test_main_target)
  if(TARGET telv_test_main)
    return()
  endif()
  add_library(telv_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/common/test_main.cpp)
  target_link_libraries(telv_test_main PRIVATE gmock gtest)
  _telv_test_compile_options(telv_test_main)
  if(TELV_TEST_PCH)
    _telv_test_pch_target()
    target_precompile_headers(telv_test_main REUSE_FROM telv_test_pch)
  endif()
endfunction()

# SHARDS n (n > 1) runs the program as n tests <target>_part1 .. <target>_partn, each with
# every n-th of its cases (GoogleTest's own sharding) in a sandbox of its own: a program of
# several minutes would otherwise end a parallel run alone, long after the others.
# `scripts/test -R '^<target>'` runs all parts.
function(telv_add_test target)
  cmake_parse_arguments(T "NO_TEST" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS;FIXTURES" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  # cmake/TelvPch.cmake gives the programs that read the framework or the toolkit a wider
  # precompiled header, once every library exists.
  set_property(GLOBAL APPEND PROPERTY TELV_TEST_TARGETS ${target})
  target_link_libraries(${target} PRIVATE ${T_LIBS} gmock gtest)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  _telv_test_main_target()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:telv_test_main>)
  _telv_test_compile_options(${target})
  if(NOT TELV_TEST_DEBUG_INFO)
    # The product libraries carry their debug information into every test program (about
    # 50 MB each): leaving it out at the link makes the programs a sixth of the size.
    target_link_options(${target} PRIVATE -Wl,-S)
  endif()
  if(TELV_TEST_PCH)
    _telv_test_pch_target()
    target_precompile_headers(${target} REUSE_FROM telv_test_pch)
  endif()
  if(T_NO_TEST)
    return()
  endif()
  if(T_FIXTURES)
    list(GET T_FIXTURES 0 _box)
    set(_sandbox ${TELV_IN_FIXTURE_SANDBOX} ${_box})
  else()
    set(_sandbox ${TELV_TEST_SANDBOX} ${target})
  endif()
  if(T_SHARDS AND T_SHARDS GREATER 1)
    if(T_FIXTURES)
      message(FATAL_ERROR "${target}: SHARDS and FIXTURES do not go together")
    endif()
    math(EXPR _last "${T_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      math(EXPR _part "${_shard} + 1")
      set(_name ${target}_part${_part})
      add_test(NAME ${_name}
               COMMAND ${TELV_TEST_SANDBOX} ${_name} ${CMAKE_SOURCE_DIR}/scripts/wine-exec
                       $<TARGET_FILE:${target}> --gtest_color=no)
      _telv_test_time_and_labels(${_name} "${T_TIMEOUT}" "${T_LABELS}")
      set_tests_properties(${_name} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${_shard}")
      # The table below gives the whole program's time: each part has its share.
      list(FIND TELV_TEST_SECONDS ${target} _at)
      if(_at GREATER -1)
        math(EXPR _at "${_at} + 1")
        list(GET TELV_TEST_SECONDS ${_at} _seconds)
        math(EXPR _seconds "${_seconds} / ${T_SHARDS} + 5")
        set_tests_properties(${_name} PROPERTIES COST ${_seconds})
      endif()
    endforeach()
    return()
  endif()
  add_test(NAME ${target}
           COMMAND ${_sandbox} ${CMAKE_SOURCE_DIR}/scripts/wine-exec $<TARGET_FILE:${target}>
                   --gtest_color=no)
  _telv_test_time_and_labels(${target} "${T_TIMEOUT}" "${T_LABELS}")
  if(T_FIXTURES)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()

# telv_add_test_run(<name> <target> [ARGS ...] [ENVIRONMENT VAR=value ...] [LABELS ...]
#                   [TIMEOUT s])
# Runs a test program built by telv_add_test once more under another name, with other
# arguments or environment (another screen resolution, another scenario file), in a sandbox
# of its own like every test program.
function(telv_add_test_run name target)
  cmake_parse_arguments(R "" "TIMEOUT" "ARGS;ENVIRONMENT;LABELS" ${ARGN})
  add_test(NAME ${name}
           COMMAND ${TELV_TEST_SANDBOX} ${name} ${CMAKE_SOURCE_DIR}/scripts/wine-exec
                   $<TARGET_FILE:${target}> --gtest_color=no ${R_ARGS})
  _telv_test_time_and_labels(${name} "${R_TIMEOUT}" "${R_LABELS}")
  if(R_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${R_ENVIRONMENT}")
  endif()
endfunction()
