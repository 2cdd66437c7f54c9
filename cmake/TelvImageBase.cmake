# telv_dll_image_base(<target> <address>)
# The address a DLL of ours is linked for. ld's automatic base, made from the file name, put
# Kelsup.dll on 0x65680000, where Wine's msvcrt.dll, which every process loads first, already
# sits: the loader moved Kelsup.dll and applied all its relocations at every start of the
# program. The libraries the program loads at start-up (the adapter libraries and the driver
# DLL beside them) get fixed addresses below Wine's system libraries (0x62000000 and up) and
# above the program's image and its first heaps; the test
# TelvApp.OwnLibrariesLoadWhereTheyAreLinked checks each of them in the running program.
function(telv_dll_image_base target address)
  target_link_options(${target} PRIVATE "-Wl,--image-base,${address}")
endfunction()
