# OmbrastelTargets.cmake -- helpers that define the engine's library, test and fuzz targets.

set(OMBRASTEL_ENGINE_LIBS "" CACHE INTERNAL "")

# Third-party libraries every engine library may call.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
set(OMBRASTEL_SYSTEM_LIBS Threads::Threads ${CMAKE_DL_LIBS})
# The image, font, sound, XML and compression libraries go into the programs
# from their static archives when every archive a library needs is there
# (Debian's -dev packages ship them): a program then starts without the
# dynamic loader opening, relocating and binding a dozen libraries and their
# own dependencies.  Otherwise, with OMBRASTEL_STATIC_DEPS off, and in the
# sanitizer and fuzzing builds (whose leak checker tells the libraries' own
# caches apart by library), they are linked as shared libraries.
option(OMBRASTEL_STATIC_DEPS "Link the image, font, sound and XML libraries and the C++ runtime statically" ON)
set(_link_static OFF)
if(OMBRASTEL_STATIC_DEPS AND NOT OMBRASTEL_SANITIZE AND NOT OMBRASTEL_FUZZ)
  set(_link_static ON)
endif()
set(OMBRASTEL_LINK_STATIC ${_link_static} CACHE INTERNAL "")
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" OMBRASTEL_LINKER_PACKS_RELOCS)
set(_static_names "")
set(_shared_libs "")
foreach(_pc zlib libpng libjpeg gif ogg vorbis vorbisfile freetype2 fontconfig pugixml)
  string(MAKE_C_IDENTIFIER "PC_${_pc}" _var)
  pkg_check_modules(${_var} QUIET ${_pc})
  if(${_var}_FOUND)
    set(_names ${${_var}_STATIC_LIBRARIES})
    set(_include_dirs ${${_var}_INCLUDE_DIRS})
    set(_link_libs ${${_var}_LINK_LIBRARIES})
  elseif(_pc STREQUAL "gif" OR _pc STREQUAL "libjpeg")
    # Some releases ship these without a pkg-config file.
    string(REGEX REPLACE "^lib" "" _names ${_pc})
    find_library(_lib_${_pc} ${_names})
    set(_include_dirs "")
    set(_link_libs ${_lib_${_pc}})
    if(NOT _lib_${_pc})
      continue()
    endif()
  else()
    continue()
  endif()
  set(_archives "")
  if(OMBRASTEL_LINK_STATIC)
    foreach(_name IN LISTS _names)
      if(_name MATCHES "^(m|dl|pthread|c)$")
        continue()
      endif()
      find_library(_archive_${_name} NAMES lib${_name}.a)
      if(NOT _archive_${_name})
        set(_archives "")
        break()
      endif()
      list(APPEND _archives ${_name})
    endforeach()
  endif()
  if(_archives)
    list(APPEND _static_names ${_archives})
  else()
    list(APPEND _shared_libs ${_link_libs})
  endif()
  list(APPEND _third_party_includes ${_include_dirs})
endforeach()
# Each archive once, after every archive that uses it (the last mention wins:
# pkg-config lists a library before what it needs).
list(REVERSE _static_names)
list(REMOVE_DUPLICATES _static_names)
list(REVERSE _static_names)
set(_static_archives "")
foreach(_name IN LISTS _static_names)
  list(APPEND _static_archives ${_archive_${_name}})
endforeach()
add_library(ombrastel_third_party INTERFACE)
target_include_directories(ombrastel_third_party INTERFACE ${_third_party_includes})
target_link_libraries(ombrastel_third_party INTERFACE ${_static_archives} ${_shared_libs} m)
list(APPEND OMBRASTEL_SYSTEM_LIBS ombrastel_third_party)
# Libraries opened at run time on first use (platform/lazyLibrary.h): the
# engine takes their headers and compile flags only, never links them, so
# that a program that opens no window and plays no movie does not load them
# nor their long dependency chains.
add_library(ombrastel_runtime_headers INTERFACE)
foreach(_pc sdl2 theoradec xkbcommon)
  string(MAKE_C_IDENTIFIER "PC_${_pc}" _var)
  pkg_check_modules(${_var} ${_pc})
  target_include_directories(ombrastel_runtime_headers INTERFACE ${${_var}_INCLUDE_DIRS})
  target_compile_options(ombrastel_runtime_headers INTERFACE ${${_var}_CFLAGS_OTHER})
endforeach()
list(APPEND OMBRASTEL_SYSTEM_LIBS ombrastel_runtime_headers)

# Reads tools/layers.txt, the one statement of who may include whom: sets
# OMBRASTEL_FOLDERS (every engine folder, lowest layer first) and, per folder,
# OMBRASTEL_DEPS_<folder> (the folders its line names) and
# OMBRASTEL_REACH_<folder> (those and everything they reach in turn, all of
# them lower).  A line may only name folders on lines above it.
function(ombrastel_read_layers)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tools/layers.txt _lines)
  set(_folders "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    if(NOT _line MATCHES "^([A-Za-z0-9_]+):(.*)$")
      message(FATAL_ERROR "tools/layers.txt: cannot read '${_line}'")
    endif()
    set(_folder ${CMAKE_MATCH_1})
    separate_arguments(_deps UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(_reach ${_deps})
    foreach(_dep IN LISTS _deps)
      if(NOT _dep IN_LIST _folders)
        message(FATAL_ERROR "tools/layers.txt: ${_folder} names ${_dep}, which is not on a line above it")
      endif()
      list(APPEND _reach ${OMBRASTEL_REACH_${_dep}})
    endforeach()
    list(REMOVE_DUPLICATES _reach)
    list(APPEND _folders ${_folder})
    set(OMBRASTEL_REACH_${_folder} ${_reach})
    set(OMBRASTEL_DEPS_${_folder} ${_deps} PARENT_SCOPE)
    set(OMBRASTEL_REACH_${_folder} ${_reach} PARENT_SCOPE)
  endforeach()
  set(OMBRASTEL_FOLDERS ${_folders} PARENT_SCOPE)
endfunction()

# One static library per engine folder.  Each library sees only its own
# folder and the lower folders it reaches through tools/layers.txt: every
# folder gets an include root of its own (build/include/<folder>/<folder>
# links to the source folder), and a library's include path holds just those
# roots, so "#include "gui/..."" from core/ does not compile.
function(ombrastel_add_folder_libraries)
  # ombrastel_<folder>_headers: what using a folder means at compile time,
  # its include root alone.
  foreach(folder ${OMBRASTEL_FOLDERS})
    set(_root ${CMAKE_BINARY_DIR}/include/${folder})
    if(NOT EXISTS ${_root}/${folder})
      file(MAKE_DIRECTORY ${_root})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${_root}/${folder} SYMBOLIC)
    endif()
    add_library(ombrastel_${folder}_headers INTERFACE)
    target_include_directories(ombrastel_${folder}_headers INTERFACE ${_root})
  endforeach()
  # The libraries name the folders they reach; their objects come together
  # only in the programs (ombrastel_link_engine), each archive once.
  foreach(folder ${OMBRASTEL_FOLDERS})
    if(folder STREQUAL "entry")
      continue()  # the program's own folder (the top CMakeLists builds it)
    endif()
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    if(NOT _srcs)
      continue()
    endif()
    set(_lib ombrastel_${folder})
    add_library(${_lib} STATIC ${_srcs})
    if(OMBRASTEL_UNITY AND OMBRASTEL_UNITY_BATCH GREATER 0)
      # (a deferred call's arguments are read when it runs: EVAL fixes the name now)
      cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL ombrastel_order_unity_batches [[${_lib}]])")
    endif()
    target_link_libraries(${_lib} PRIVATE ombrastel_${folder}_headers)
    foreach(_dep ${OMBRASTEL_REACH_${folder}})
      target_link_libraries(${_lib} PRIVATE ombrastel_${_dep}_headers)
    endforeach()
    target_link_libraries(${_lib} PUBLIC ${OMBRASTEL_SYSTEM_LIBS})
    set(OMBRASTEL_ENGINE_LIBS ${OMBRASTEL_ENGINE_LIBS} ${_lib} CACHE INTERNAL "")
  endforeach()
endfunction()

# A library's static registrations (classes, script functions, console
# types) run in the order of its objects, which decides for instance which
# spelling of a name that two classes register differently
# ("FitParentWidth", "fitParentWidth") the case-insensitive string table
# keeps.  CMake lists a target's batches last batch first, so this lists the
# sources a batch at a time from the end (the short batch, with the first
# sources, last): the objects then come in source order, as in a build
# without batches.  Deferred to the end of the top folder, when every file's
# own compile settings (which keep it out of the batches) are known.
function(ombrastel_order_unity_batches lib)
  get_target_property(_srcs ${lib} SOURCES)
  set(_batched "")
  set(_alone "")
  foreach(_src IN LISTS _srcs)
    set(_own_settings FALSE)
    foreach(_property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(_value ${_src} ${_property})
      if(_value)
        set(_own_settings TRUE)
      endif()
    endforeach()
    if(_own_settings)
      list(APPEND _alone ${_src})
    else()
      list(APPEND _batched ${_src})
    endif()
  endforeach()
  set(_ordered "")
  list(LENGTH _batched _end)
  while(_end GREATER 0)
    math(EXPR _begin "${_end} - ${OMBRASTEL_UNITY_BATCH}")
    if(_begin LESS 0)
      set(_begin 0)
    endif()
    math(EXPR _size "${_end} - ${_begin}")
    list(SUBLIST _batched ${_begin} ${_size} _batch)
    list(APPEND _ordered ${_batch})
    set(_end ${_begin})
  endwhile()
  set_property(TARGET ${lib} PROPERTY SOURCES ${_ordered} ${_alone})
endfunction()

# Links every engine library whole, so that static registration records
# (script functions, classes, console types) are never dropped by the linker.
function(ombrastel_link_engine target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  foreach(_lib ${OMBRASTEL_ENGINE_LIBS})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${OMBRASTEL_SYSTEM_LIBS})
  # The C++ runtime goes in too: the loader then binds no C++ symbols at
  # start.  Its address fix-ups are stored packed, which the loader walks
  # faster.
  if(OMBRASTEL_LINK_STATIC)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    if(OMBRASTEL_LINKER_PACKS_RELOCS)
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
  endif()
endfunction()
