# telv_split_debug_info(<target>)
# What a user copies to a Windows PC (the program and the DLLs beside it) and what scripts/run
# starts beside it (the stand-in driver DLL, the COM responder) carries no debug information:
# after the link the debug information and symbols move into <file>.debug beside it, which the
# file names in a .gnu_debuglink section, where a debugger (gdb, winedbg) finds it. TelvApp.exe
# is about five times smaller so stripped. TELV_SPLIT_DEBUG_INFO=OFF keeps it whole; the test
# shipped_files_carry_no_debug_info checks each of them.
option(TELV_SPLIT_DEBUG_INFO "Move the program's debug information into a file of its own" ON)
if(TELV_SPLIT_DEBUG_INFO AND (NOT CMAKE_OBJCOPY OR NOT CMAKE_OBJDUMP))
  message(FATAL_ERROR "objcopy and objdump of the cross tools were not found (CMAKE_OBJCOPY, "
                      "CMAKE_OBJDUMP): they move the debug information out of what a user copies "
                      "and check that it is gone. Give their paths, or -DTELV_SPLIT_DEBUG_INFO=OFF "
                      "to keep the debug information in the files.")
endif()
function(telv_split_debug_info target)
  if(NOT TELV_SPLIT_DEBUG_INFO)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    COMMENT "Moving the debug information of ${target} into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
