# Precompiled headers: the standard library, the JSON library, GoogleTest and Qt's core are parsed once per kind of
# target instead of once in every file that reaches them. Targets of one kind compile with the same flags, so they
# share the first one's header (REUSE_FROM); GCC's -Winvalid-pch, which CMake adds, says when one cannot be used.
#
# With ccache as the compiler launcher the header is hashed with each file that uses it: ccache must be told that
# the header's macros and its build time do not change a result (its documented settings for this), and the
# compiler must name the header in its preprocessed output.

# Off: under the sanitizers a file's time is code generation, and loading a header of 100 to 200 MB into every file
# costs more than the parsing it saves (the figures are in bench/build-timings.md).
option(BRIMLET_PRECOMPILED_HEADERS "Precompile the headers most files include" OFF)

set(BRIMLET_PCH_STANDARD
  <algorithm> <array> <chrono> <cstddef> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <utility> <vector> <nlohmann/json.hpp>)
set(BRIMLET_PCH_QT
  <QByteArray> <QCoreApplication> <QDateTime> <QHash> <QList> <QLoggingCategory> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QUrl> <QVariant> <QVariantList> <QVariantMap>)
set(BRIMLET_PCH_TEST <gmock/gmock.h> <gtest/gtest.h>)

if(BRIMLET_PRECOMPILED_HEADERS AND CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER /usr/bin/env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    "${CCACHE_PROGRAM}")
  add_compile_options(-fpch-preprocess)
endif()

# brimlet_precompile(<kind> <targets...>): every target gets the kind's headers, made once by the first of them.
function(brimlet_precompile kind)
  if(NOT BRIMLET_PRECOMPILED_HEADERS)
    return()
  endif()
  if(kind STREQUAL "standard")
    set(headers ${BRIMLET_PCH_STANDARD})
  elseif(kind STREQUAL "qt")
    set(headers ${BRIMLET_PCH_STANDARD} ${BRIMLET_PCH_QT})
  elseif(kind STREQUAL "test")
    set(headers ${BRIMLET_PCH_STANDARD} ${BRIMLET_PCH_TEST})
  elseif(kind STREQUAL "qt-test")
    set(headers ${BRIMLET_PCH_STANDARD} ${BRIMLET_PCH_QT} ${BRIMLET_PCH_TEST})
  else()
    message(FATAL_ERROR "brimlet_precompile: no kind ${kind}")
  endif()
  set(host "")
  foreach(target IN LISTS ARGN)
    if(host STREQUAL "")
      set(host ${target})
      target_precompile_headers(${target} PRIVATE ${headers})
    else()
      target_precompile_headers(${target} REUSE_FROM ${host})
    endif()
  endforeach()
endfunction()
