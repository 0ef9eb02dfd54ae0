# Compiler flags shared by every target of both builds.
#
# Texts of the interface are GBK: sources are UTF-8 and the compiler turns narrow
# literals into code page 936 bytes. Floating point is SSE2 without contraction in
# both builds so that native and Wine results agree bit for bit.
function(gm_set_flags target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wno-multichar
    -finput-charset=UTF-8 -fexec-charset=CP936
    -ffp-contract=off)
  if(GM_WIN32)
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
    target_compile_definitions(${target} PRIVATE WINVER=0x0601 _WIN32_WINNT=0x0601)
  endif()
endfunction()

# A module or program that Windows loads: the runtime is linked in statically so it
# imports nothing but system DLLs.
function(gm_static_runtime target)
  if(GM_WIN32)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()
