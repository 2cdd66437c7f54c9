# Precompiled headers for the product libraries. Nearly every file of the framework, the
# toolkit and the program reads the same system, framework and toolkit headers (about 100,000
# lines after the preprocessor, three quarters of a file's compile time); each library reads
# them once into a precompiled header and every file of it starts from there. Included at the
# end of the top-level CMakeLists, once every library exists; a library missing here compiles
# as before. TELV_PRODUCT_PCH=OFF turns it off (a file then sees only what it includes, which
# is worth a build now and then to keep the includes honest).
#
# The headers are named in the <...> form, found through each library's include folders, so
# that the generated header holds no paths of the checkout: a second clone then hits ccache
# for the precompiled header and, through its hash, for every file that uses it.
option(TELV_PRODUCT_PCH "Precompiled headers for the product libraries" ON)

set(_telv_pch_system <windows.h> <commctrl.h> <algorithm> <functional> <map> <string> <vector>)
set(_telv_pch_framework ${_telv_pch_system} <framework/app.h> <framework/frame.h>)
set(_telv_pch_paint ${_telv_pch_framework} <ExtPaintManager.h> <ExtPaintManagerHolder.h>)
set(_telv_pch_menus ${_telv_pch_paint} <CExtPopupMenuWnd.h>)
set(_telv_pch_bars ${_telv_pch_menus} <CExtControlBar.h> <CExtToolControlBar.h> <CExtBarButton.h>)

# library -> the set of headers it precompiles (the widest its files can all reach)
set(_telv_pch_libraries
    framework framework
    telv_engine framework
    zz_foundation paint
    zz_paint paint
    zz_themes_office paint
    zz_richcontent paint
    zz_grid paint
    zz_gridcells paint
    zz_gridviews paint
    zz_formula paint
    zz_shell paint
    telv_controls paint
    zz_menus menus
    zz_popups menus
    zz_bars bars
    zz_controls bars
    zz_ribbon bars
    telv_app bars)

if(TELV_PRODUCT_PCH)
  list(LENGTH _telv_pch_libraries _n)
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE 0 ${_last} 2)
    math(EXPR _j "${_i} + 1")
    list(GET _telv_pch_libraries ${_i} _lib)
    list(GET _telv_pch_libraries ${_j} _set)
    if(TARGET ${_lib})
      target_precompile_headers(${_lib} PRIVATE ${_telv_pch_${_set}})
    endif()
  endforeach()
endif()

# The test programs: every one starts from the shared precompiled header of the system and
# GoogleTest headers (cmake/TelvTest.cmake). A program that reads the framework gets one with
# the framework's headers as well, a program that can reach the control bars one with the
# toolkit's headers too (a test file of the toolkit spent two thirds of its compile time in
# them). Each wider header is built once, by a small library with the test programs' flags
# and the include folders of the libraries it names.
set(_telv_test_pch_framework ${TELV_TEST_PCH_HEADERS} <framework/app.h> <framework/frame.h>)
set(_telv_test_pch_toolkit ${_telv_test_pch_framework} <ExtPaintManager.h> <ExtPaintManagerHolder.h>
    <CExtPopupMenuWnd.h> <CExtControlBar.h> <CExtToolControlBar.h> <CExtBarButton.h>)

# telv_test_pch_tier(<tier> <library whose include folders it needs>)
function(_telv_test_pch_tier tier lib)
  set(_t telv_test_pch_${tier})
  if(TARGET ${_t} OR NOT TARGET ${lib})
    return()
  endif()
  add_library(${_t} STATIC ${CMAKE_SOURCE_DIR}/tests/common/pch_anchor.cpp)
  target_link_libraries(${_t} PRIVATE ${lib} gmock gtest)
  _telv_test_compile_options(${_t})
  target_precompile_headers(${_t} PRIVATE ${_telv_test_pch_${tier}})
endfunction()

if(TELV_TEST_PCH)
  get_property(_telv_tests GLOBAL PROPERTY TELV_TEST_TARGETS)
  foreach(_t ${_telv_tests})
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    set(_tier "")
    if(_libs MATCHES "zz_bars|zz_controls|telv_app|telv_controls")
      set(_tier toolkit)
      _telv_test_pch_tier(toolkit zz_bars)
    elseif(_libs MATCHES "framework|zz_|telv_engine")
      set(_tier framework)
      _telv_test_pch_tier(framework framework)
    endif()
    if(_tier AND TARGET telv_test_pch_${_tier})
      set_target_properties(${_t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM telv_test_pch_${_tier})
    endif()
  endforeach()
endif()
