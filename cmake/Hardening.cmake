# The hardening of our Debian package, for the builds that are not packages: ./run.sh,
# cmake --install, a plain cmake build. The package build turns this off and takes the same
# flags from dpkg-buildflags (hardening=+all) with the additions in debian/rules.
if(NOT BRENLOW_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Not every compiler and processor has these (-fcf-protection is x86 only).
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "BRENLOW_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported})
    add_compile_options(${flag})
  endif()
endforeach()

# Fortified libc calls need an optimised build, and AddressSanitizer checks those calls
# itself (the two together report false overflows). Level 3 also checks copies into buffers
# whose size is known only at run time (GCC 12, glibc 2.34; older ones fall back to level 2):
# in the program and the plugin, level 2 finds nothing it can check. Some compilers define
# the macro already, hence -U first.
if(NOT BRENLOW_SANITIZE)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>"
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=3>")
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)
