# Build rules shared by every module: the installation tree, compile flags and the library rules.

# The installation tree: programs and libraries in one folder, support\ under it, OneTxt\ beside it.
set(VALMO_STAGE_DIR "${CMAKE_BINARY_DIR}/stage" CACHE PATH "Root of the laid-out installation")
set(VALMO_PROGRAM_DIR "${VALMO_STAGE_DIR}/Program")
set(VALMO_SUPPORT_DIR "${VALMO_PROGRAM_DIR}/support")
set(VALMO_ONETXT_DIR "${VALMO_STAGE_DIR}/OneTxt")
file(MAKE_DIRECTORY "${VALMO_PROGRAM_DIR}" "${VALMO_SUPPORT_DIR}" "${VALMO_ONETXT_DIR}")

# Texts in the program are code page 936, as on the original platform; sources are UTF-8.
set(VALMO_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=GBK)
set(VALMO_WARNING_FLAGS -Wall -Wextra -Werror -Werror=conditionally-supported)

function(valmo_compile_options target)
  target_compile_options(${target} PRIVATE ${VALMO_CHARSET_FLAGS} ${VALMO_WARNING_FLAGS})
endfunction()

# Collects the sources (*.cpp) of a module from its folders; a module without any is a configuration error.
function(valmo_glob_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "No sources in ${ARGN} (${CMAKE_CURRENT_SOURCE_DIR})")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A module whose sources keep their internal helpers' names apart compiles them in batches (unity build): each batch
# parses the platform's headers once. valmo_unity_build(target) opts a module in.
option(VALMO_UNITY "Compile the modules that allow it in batches (unity build)" ON)
set(VALMO_UNITY_BATCH 8 CACHE STRING "Module sources per unity batch")
function(valmo_unity_build target)
  if(VALMO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VALMO_UNITY_BATCH})
  endif()
endfunction()

# A shared library installed under its original file name, e.g. valmo_shared_library(Korvel Korvel.arx ...).
# Hidden visibility, no undefined symbols, SONAME = installed name, RPATH = $ORIGIN.
function(valmo_shared_library target file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  get_filename_component(stem "${file_name}" NAME_WE)
  get_filename_component(ext "${file_name}" LAST_EXT)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${ext}"
    LIBRARY_OUTPUT_DIRECTORY "${VALMO_PROGRAM_DIR}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  valmo_compile_options(${target})
endfunction()

# A program installed under its original file name, e.g. valmo_program(Ferrow Ferrow.exe ...).
function(valmo_program target file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${file_name}"
    RUNTIME_OUTPUT_DIRECTORY "${VALMO_PROGRAM_DIR}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  valmo_compile_options(${target})
endfunction()

# Copies files from a source folder into a staged folder whenever they change:
# valmo_stage_files(VAR from to file...) appends the staged paths to the list variable VAR.
function(valmo_stage_files var from to)
  set(staged ${${var}})
  foreach(f IN LISTS ARGN)
    add_custom_command(OUTPUT "${to}/${f}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${from}/${f}" "${to}/${f}"
      DEPENDS "${from}/${f}")
    list(APPEND staged "${to}/${f}")
  endforeach()
  set(${var} ${staged} PARENT_SCOPE)
endfunction()

# Embeds repository files into a target as byte arrays, for its resource tables:
# valmo_embed_files(target VAR file...) defines `const PfEmbeddedFile VAR[]` (pfresource.h), one entry per file
# named by its file name, ended by an entry with a null name. The bytes are regenerated when a file changes.
function(valmo_embed_files target var)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${var}_embedded.cpp")
  set(files)
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE)
    list(APPEND files "${path}")
  endforeach()
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" "-DOUT=${out}" "-DVAR=${var}" "-DFILES=${files}"
            -P "${VALMO_EMBED_SCRIPT}"
    DEPENDS ${files} "${VALMO_EMBED_SCRIPT}"
    COMMENT "Embedding ${var} into ${target}" VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
set(VALMO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedFiles.cmake")
