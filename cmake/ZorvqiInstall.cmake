# `cmake --install`: the programs in bin, the modules and the renderer zorvqi-render in
# lib/zorvqi (the programs find them as <executable>/../lib/zorvqi), the shipped data in
# share/zorvqi, the desktop entry, the icons,
# the systemd user unit of the headless monitor, the manual pages zorvqi(1) and zorvqi-cli(1),
# and the package's copyright and changelog in share/doc/zorvqi. Paths written into the files are taken
# at install time, so `--prefix` and CPack's prefix both hold.
set(ZORVQI_DATA_BUILD_DIR ${CMAKE_BINARY_DIR}/data)

if(ZORVQI_GUI)
  install(TARGETS zorvqi RUNTIME DESTINATION bin)
  install(TARGETS ewe LIBRARY DESTINATION lib/zorvqi)
  # The renderer is no user's command: it sits with the modules, where the fetch looks for it.
  install(TARGETS zorvqi-render RUNTIME DESTINATION lib/zorvqi)
endif()
install(TARGETS zorvqi-cli RUNTIME DESTINATION bin)
install(TARGETS gzip_module LIBRARY DESTINATION lib/zorvqi)
install(FILES ${ZORVQI_DATA_BUILD_DIR}/shipped/zorv.db ${ZORVQI_DATA_BUILD_DIR}/shipped/zorvqi.ini
        DESTINATION share/zorvqi)

install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zorvqi.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${ZORVQI_DATA_BUILD_DIR}/icons/${size}x${size}/zorvqi.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual pages and the changelog go compressed, as Debian's policy has them (gzip -9n:
# no name or time stamp in the file, so a rebuild makes the same bytes).
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(pair "man/zorvqi.1;man/man1/zorvqi.1.gz" "man/zorvqi-cli.1;man/man1/zorvqi-cli.1.gz"
        "debian/changelog;doc/changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 output)
  set(output ${ZORVQI_DATA_BUILD_DIR}/${output})
  get_filename_component(outputDir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outputDir}
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" gzip ${GZIP} ${CMAKE_SOURCE_DIR}/data/${source} ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${source}
    VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${ZORVQI_DATA_BUILD_DIR}/man/man1/zorvqi-cli.1.gz DESTINATION share/man/man1)
if(ZORVQI_GUI)
  install(FILES ${ZORVQI_DATA_BUILD_DIR}/man/man1/zorvqi.1.gz DESTINATION share/man/man1)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${ZORVQI_DATA_BUILD_DIR}/doc/changelog.gz
        DESTINATION share/doc/zorvqi)

# The desktop entry and the unit name the installed programs by their full path.
install(CODE "
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/bin\")
  foreach(pair \"zorvqi.desktop;share/applications\" \"zorvqi-watch.service;lib/systemd/user\")
    list(GET pair 0 name)
    list(GET pair 1 destination)
    set(generated \"${CMAKE_BINARY_DIR}/data/install/\${name}\")
    file(READ \"${CMAKE_SOURCE_DIR}/data/\${name}.in\" text)
    string(REPLACE \"@BINDIR@\" \"\${bindir}\" text \"\${text}\")
    file(WRITE \"\${generated}\" \"\${text}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${destination}\" TYPE FILE FILES \"\${generated}\")
  endforeach()
")

# The Debian package (scripts/package). Library dependencies come from dpkg-shlibdeps; what Qt
# loads at run time no library pulls in: the platform plugins (xcb in qt6-qpa-plugins, the
# Wayland one in qt6-wayland), the SVG image and icon plugins that draw the program's icon in
# the window, the taskbar and the tray (libqt6svg6), and the CJK font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvqi)
set(CPACK_PACKAGE_CONTACT "zorvqi developers <zorvqi@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watches article lists of web sites and reminds you of new articles")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "zorvqi reads the article list pages of the web sites you give it, at an\n"
  "interval you set, stores every article it has not seen before and reminds\n"
  "you of it: a floating popup list, a sound and the tray icon on the desktop,\n"
  "and mail or web push messages as you choose. Each site is read by a plan\n"
  "made of markers and a match rule, tested in the program's own plan window.\n"
  "zorvqi-cli runs the same monitor without a desktop, for servers, scripts\n"
  "and a systemd user service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libqt6svg6, fonts-wqy-microhei, qt6-translations-l10n")
include(CPack)
