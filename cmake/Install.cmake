# Where `cmake --install` puts each file (the GNUInstallDirs layout), and the Debian package made from the same
# rules (`cpack`, which scripts/package runs on a release build).
include(GNUInstallDirs)

set(BRIMLET_APP_ID "com.vardel.brimlet")
set(BRIMLET_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/brimlet")
set(BRIMLET_MAINTAINER "Brimlet <brimlet@brimlet.example>" CACHE STRING "The Debian package's Maintainer field")

# The programs side by side: the app writes the helper's path beside its own into the agents' hooks, so an
# installed app names the installed helper. The QML and its plugins are inside the app.
install(TARGETS brimlet brimlet-hook RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# They link no library of their own: the Qt setup's search path beside the program has nothing to find.
set_target_properties(brimlet brimlet-hook PROPERTIES INSTALL_RPATH "")

# The app's own modules, opened at first use (ImageMetadata), in a folder of its own under the libraries, found from
# the program's folder: the build tree keeps them at the same place beside its programs.
set(BRIMLET_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/brimlet")
file(RELATIVE_PATH modules_from_program "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${BRIMLET_MODULE_DIR}")
set_target_properties(brimlet-exif PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${BRIMLET_MODULE_DIR}"
  INSTALL_RPATH "")
install(TARGETS brimlet-exif LIBRARY DESTINATION "${BRIMLET_MODULE_DIR}")
set_source_files_properties(Skerrow/Platform/ImageMetadata.cpp TARGET_DIRECTORY SkerrowPlatform PROPERTIES
  COMPILE_DEFINITIONS "BRIMLET_MODULES_FROM_PROGRAM=\"${modules_from_program}\"")

# The app finds its documents from its own folder: the same relative path holds in the build tree, which keeps
# copies there, and under every prefix.
file(RELATIVE_PATH documents_from_program "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${BRIMLET_DOC_DIR}")
set_source_files_properties(Skerrow/Platform/InstalledDocuments.cpp TARGET_DIRECTORY SkerrowPlatform PROPERTIES
  COMPILE_DEFINITIONS "BRIMLET_DOCUMENTS_FROM_PROGRAM=\"${documents_from_program}\"")
foreach(document README.md PRIVACY.md)
  configure_file("${PROJECT_SOURCE_DIR}/${document}" "${CMAKE_BINARY_DIR}/${BRIMLET_DOC_DIR}/${document}" COPYONLY)
  install(FILES "${PROJECT_SOURCE_DIR}/${document}" DESTINATION "${BRIMLET_DOC_DIR}")
endforeach()
# What Debian asks of every package's documents: the copyright in its machine-readable form, and the changelog.
install(FILES data/copyright DESTINATION "${BRIMLET_DOC_DIR}")
install(FILES data/lintian-overrides DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME brimlet)

install(FILES "data/${BRIMLET_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "data/${BRIMLET_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "data/icons/${BRIMLET_APP_ID}.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "data/icons/${BRIMLET_APP_ID}-symbolic.svg" "data/icons/${BRIMLET_APP_ID}-status-symbolic.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps")

# Manual pages and the changelog compressed as Debian keeps them (no name or time stamp inside, so the bytes depend
# on the text only).
find_program(GZIP gzip REQUIRED)
set(compressed_documents "")
foreach(document man/brimlet.1 man/brimlet-hook.1 changelog)
  set(compressed "${CMAKE_BINARY_DIR}/data/${document}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/data/man"
    COMMAND "${GZIP}" -9nc "${PROJECT_SOURCE_DIR}/data/${document}" > "${compressed}"
    DEPENDS "${PROJECT_SOURCE_DIR}/data/${document}" VERBATIM)
  list(APPEND compressed_documents "${compressed}")
endforeach()
add_custom_target(brimlet-compressed-documents ALL DEPENDS ${compressed_documents})
install(FILES "${CMAKE_BINARY_DIR}/data/man/brimlet.1.gz" "${CMAKE_BINARY_DIR}/data/man/brimlet-hook.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CMAKE_BINARY_DIR}/data/changelog.gz" DESTINATION "${BRIMLET_DOC_DIR}")

# The Debian package: its library dependencies come from the programs themselves (dpkg-shlibdeps); what they load
# by name at run time, which no linker sees, is listed: the QML modules the views import, the libraries the
# features open at first use (each `soname` of a `*Library` table), and the programs the features start.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimlet)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${BRIMLET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "activities and coding agents in an island at the top of the screen")
# In lines of fewer than 80 characters, as the package's description is shown.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Brimlet turns the top centre of the screen into an interactive island:\n"
  "closed, it shows live activities in two wings; open, it has tabs (Home, Tray,\n"
  "Clipboard, Sessions, Usage, Timer, Shortcuts). It watches AI coding agents in\n"
  "terminals through hooks that forward their events to a local socket, and lets\n"
  "the user approve or deny their permission requests.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qtquick-window qml6-module-qtmultimedia
  libsqlite3-0 libplist3 libssl3 libarchive13 libavahi-client3 libcanberra0 libical3 libsecret-1-0 libexttextcat-2.0-0)
# Shortcuts and folders (gio, xdg-open, xdg-user-dir), pictures, the chime, Qt's own dialogs in the user's
# language, the camera, and the tray's conversions and text recognition. In a Wayland session the windows go
# through Xwayland, with Qt's X11 plugin (in libqt6gui6, which the programs need anyway) whether qt6-wayland is
# installed or not: the program asks for it itself.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS
  libglib2.0-bin xdg-utils xdg-user-dirs qt6-image-formats-plugins qt6-qpa-plugins sound-theme-freedesktop xwayland
  qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good ffmpeg poppler-utils libheif-examples tesseract-ocr
  tesseract-ocr-por tesseract-ocr-eng)
# A session's tmux pane, the pull-request badges, paired computers, the keyring and the remote bridge's tunnel.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_SUGGESTS tmux gh avahi-daemon gnome-keyring openssh-client)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
