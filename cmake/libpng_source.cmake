# libpng compiled from its source for a Windows build, as the static library PNG::PNG over
# MinGW's static zlib. TESSARINE_LIBPNG_SOURCE names the unpacked source
# (scripts/lib/libpng_source.sh fetches Debian's).

if(NOT TESSARINE_LIBPNG_SOURCE OR NOT EXISTS "${TESSARINE_LIBPNG_SOURCE}/png.h")
  message(FATAL_ERROR "A Windows build needs libpng's source: run "
                      "'bash scripts/lib/libpng_source.sh FOLDER' and configure with "
                      "-DTESSARINE_LIBPNG_SOURCE=FOLDER (scripts/build-windows.sh does both)")
endif()
enable_language(C)
find_package(ZLIB REQUIRED)

set(_png_dir "${TESSARINE_LIBPNG_SOURCE}")
# The build options libpng ships ready made; the build folder holds its copy, never the source.
configure_file("${_png_dir}/scripts/pnglibconf.h.prebuilt"
               "${CMAKE_CURRENT_BINARY_DIR}/libpng/pnglibconf.h" COPYONLY)
add_library(tess_libpng STATIC
            ${_png_dir}/png.c ${_png_dir}/pngerror.c ${_png_dir}/pngget.c ${_png_dir}/pngmem.c
            ${_png_dir}/pngpread.c ${_png_dir}/pngread.c ${_png_dir}/pngrio.c
            ${_png_dir}/pngrtran.c ${_png_dir}/pngrutil.c ${_png_dir}/pngset.c
            ${_png_dir}/pngtrans.c ${_png_dir}/pngwio.c ${_png_dir}/pngwrite.c
            ${_png_dir}/pngwtran.c ${_png_dir}/pngwutil.c)
# Someone else's code: built as its authors build it, without our warnings.
target_compile_options(tess_libpng PRIVATE -w)
target_include_directories(tess_libpng SYSTEM PUBLIC ${_png_dir}
                                                     ${CMAKE_CURRENT_BINARY_DIR}/libpng)
target_link_libraries(tess_libpng PUBLIC ZLIB::ZLIB)
add_library(PNG::PNG ALIAS tess_libpng)
