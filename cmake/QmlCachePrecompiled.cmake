# Each file qmlcachegen writes is a byte array and a few tables, but it includes <QtQml/qqmlprivate.h>, and parsing
# that header costs as much as the rest of the file. One header, precompiled once, serves the files of every QML
# module: only those files use it, so the module's own sources keep their commands (and their ccache entries).
#
# GCC takes a precompiled header only from a compile with the same code generation flags: the header is made in a
# library of its own with the static libraries' flags, and only the static modules and their cache loaders
# (position-independent, like the header) reuse it; the two programs' few files keep theirs. -Winvalid-pch, which
# CMake adds, says when it cannot be used.
#
# ccache caches a file that uses the header only when told that the header's macros and build time do not change a
# result (its documented settings), and with the compiler naming the header in its preprocessed output.

function(brimlet_precompile_qml_cache)
  # A target takes one precompiled header: with the general ones on, they serve these files too.
  if(BRIMLET_PRECOMPILED_HEADERS)
    return()
  endif()
  # CMake makes a target's header only when the target compiles a file of its own.
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/BrimletQmlCacheHeader.cpp" CONTENT "")
  add_library(BrimletQmlCacheHeader OBJECT "${PROJECT_BINARY_DIR}/BrimletQmlCacheHeader.cpp")
  set_target_properties(BrimletQmlCacheHeader PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF)
  target_link_libraries(BrimletQmlCacheHeader PRIVATE Qt6::Qml)
  target_precompile_headers(BrimletQmlCacheHeader PRIVATE <QtQml/qqmlprivate.h>)
  set(targets BrimletQmlCacheHeader)

  brimlet_targets_in("${PROJECT_SOURCE_DIR}" modules)
  foreach(target IN LISTS modules)
    get_target_property(type ${target} TYPE)
    get_target_property(uri ${target} QT_QML_MODULE_URI)
    get_target_property(loader ${target} _is_qt_qmlcache_target)
    get_target_property(listed ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    if(type STREQUAL "STATIC_LIBRARY" AND uri)
      # The module's own sources and moc's file keep their commands; only the generated files take the header.
      set(sources "")
      foreach(source IN LISTS listed)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
        list(APPEND sources "${source}")
      endforeach()
      # qmltyperegistrar's file starts with <QtQml/qqml.h>, which is mostly the same header.
      set(generated "/\\.rcc/qmlcache/|_qmltyperegistrations\\.cpp$")
      set(cache_files ${sources})
      list(FILTER cache_files INCLUDE REGEX "${generated}")
      list(FILTER sources EXCLUDE REGEX "${generated}")
      set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    elseif(type STREQUAL "OBJECT_LIBRARY" AND loader)
      # A static module's cache loader, a library of its own.
      set(cache_files ${listed})
    else()
      continue()
    endif()
    set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(CCACHE_PROGRAM)
      set_source_files_properties(${cache_files} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fpch-preprocess)
    endif()
    target_precompile_headers(${target} REUSE_FROM BrimletQmlCacheHeader)
    list(APPEND targets ${target})
  endforeach()

  if(CCACHE_PROGRAM)
    set_target_properties(${targets} PROPERTIES CXX_COMPILER_LAUNCHER
      "/usr/bin/env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
endfunction()
