# telv_dlginit(<target> SOURCE <file.dlginit> RC <resource script>)
# Generates the dialog initialisation resources of <file.dlginit> (see scripts/dlginit-gen)
# into the build folder and makes "<stem>.dlginit.rc" includable from <resource script>, which
# then says: #include "<stem>.dlginit.rc"
find_package(Python3 COMPONENTS Interpreter REQUIRED)
function(telv_dlginit target)
  cmake_parse_arguments(D "" "SOURCE;RC" "" ${ARGN})
  get_filename_component(stem ${D_SOURCE} NAME_WE)
  get_filename_component(src ${D_SOURCE} ABSOLUTE)
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/dlginit)
  set(out ${outdir}/${stem}.dlginit.rc)
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/dlginit-gen ${src} ${outdir}
    DEPENDS ${src} ${CMAKE_SOURCE_DIR}/scripts/dlginit-gen
    COMMENT "Dialog initialisation data from ${stem}.dlginit")
  add_custom_target(${target}_dlginit_${stem} DEPENDS ${out})
  add_dependencies(${target} ${target}_dlginit_${stem})
  target_include_directories(${target} PRIVATE ${outdir})
  get_filename_component(rc ${D_RC} ABSOLUTE)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${out})
endfunction()
