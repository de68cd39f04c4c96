# OmbrastelTargets.cmake -- helpers that define the engine's library, test and fuzz targets.

set(OMBRASTEL_ENGINE_LIBS "" CACHE INTERNAL "")

# Third-party libraries every engine library may call.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
set(OMBRASTEL_SYSTEM_LIBS Threads::Threads ZLIB::ZLIB ${CMAKE_DL_LIBS})
foreach(_pc libpng libjpeg gif ogg vorbis vorbisfile freetype2 fontconfig pugixml xkbcommon)
  string(MAKE_C_IDENTIFIER "PC_${_pc}" _var)
  pkg_check_modules(${_var} IMPORTED_TARGET ${_pc})
  if(${_var}_FOUND)
    list(APPEND OMBRASTEL_SYSTEM_LIBS PkgConfig::${_var})
  endif()
endforeach()
# Libraries opened at run time on first use (platform/lazyLibrary.h): the
# engine takes their headers and compile flags only, never links them, so
# that a program that opens no window and plays no movie does not load them
# nor their long dependency chains.
add_library(ombrastel_runtime_headers INTERFACE)
foreach(_pc sdl2 theoradec)
  string(MAKE_C_IDENTIFIER "PC_${_pc}" _var)
  pkg_check_modules(${_var} ${_pc})
  target_include_directories(ombrastel_runtime_headers INTERFACE ${${_var}_INCLUDE_DIRS})
  target_compile_options(ombrastel_runtime_headers INTERFACE ${${_var}_CFLAGS_OTHER})
endforeach()
list(APPEND OMBRASTEL_SYSTEM_LIBS ombrastel_runtime_headers)
if(NOT PC_gif_FOUND)
  find_library(GIF_LIBRARY gif)
  if(GIF_LIBRARY)
    list(APPEND OMBRASTEL_SYSTEM_LIBS ${GIF_LIBRARY})
  endif()
endif()
if(NOT PC_libjpeg_FOUND)
  find_library(JPEG_LIBRARY jpeg)
  if(JPEG_LIBRARY)
    list(APPEND OMBRASTEL_SYSTEM_LIBS ${JPEG_LIBRARY})
  endif()
endif()

function(ombrastel_add_folder_libraries)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    list(FILTER _srcs EXCLUDE REGEX "/entry/")
    if(_srcs)
      set(_lib ombrastel_${folder})
      add_library(${_lib} STATIC ${_srcs})
      target_include_directories(${_lib} PUBLIC ${CMAKE_SOURCE_DIR})
      target_link_libraries(${_lib} PUBLIC ${OMBRASTEL_SYSTEM_LIBS})
      set(OMBRASTEL_ENGINE_LIBS ${OMBRASTEL_ENGINE_LIBS} ${_lib} CACHE INTERNAL "")
    endif()
  endforeach()
endfunction()

# Links every engine library whole, so that static registration records
# (script functions, classes, console types) are never dropped by the linker.
function(ombrastel_link_engine target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  foreach(_lib ${OMBRASTEL_ENGINE_LIBS})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${OMBRASTEL_SYSTEM_LIBS})
endfunction()
