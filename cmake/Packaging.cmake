# What an installation holds besides the program, and the Debian package of it (scripts/package.sh
# builds that). Paths are relative to the prefix, /usr in the package.
set(RARUDUZ_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(RARUDUZ_DOC_DIR share/doc/raruduz)

# The changelog and the AppStream releases tell the history; their newest entry must be this version.
file(STRINGS ${RARUDUZ_PACKAGING_DIR}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^raruduz \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}")
endif()
file(READ ${RARUDUZ_PACKAGING_DIR}/org.example.raruduz.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"[^\"]*\"" newest_release "${metainfo}")
if(NOT newest_release STREQUAL "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "the newest release of the AppStream metainfo is not ${PROJECT_VERSION}")
endif()

# Debian wants the manual page and the changelog compressed, without a time stamp in the gzip
# header so that the package is the same from one build to the next.
find_program(RARUDUZ_GZIP gzip REQUIRED)
set(staged ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${RARUDUZ_PACKAGING_DIR}/RaruduzUZ.1.in ${staged}/RaruduzUZ.1 @ONLY)
configure_file(${RARUDUZ_PACKAGING_DIR}/raruduz.1.in ${staged}/raruduz.1 @ONLY)
configure_file(${RARUDUZ_PACKAGING_DIR}/changelog ${staged}/changelog COPYONLY)
foreach(doc RaruduzUZ.1 raruduz.1 changelog)
  add_custom_command(OUTPUT ${staged}/${doc}.gz
    COMMAND ${RARUDUZ_GZIP} -9nkf ${staged}/${doc}
    DEPENDS ${staged}/${doc}
    VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${staged}/RaruduzUZ.1.gz ${staged}/raruduz.1.gz ${staged}/changelog.gz)

install(TARGETS RaruduzUZ raruduz RUNTIME DESTINATION bin)
# A stripping install (CPack's) also drops the compiler's notes, which nothing reads at run time.
install(CODE "set(RARUDUZ_STRIP \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program RaruduzUZ raruduz)
      execute_process(COMMAND "${RARUDUZ_STRIP}" --remove-section=.comment --remove-section=.note
                              "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])
install(FILES ${RARUDUZ_PACKAGING_DIR}/raruduz.desktop DESTINATION share/applications)
install(FILES ${RARUDUZ_PACKAGING_DIR}/raruduz.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${RARUDUZ_PACKAGING_DIR}/org.example.raruduz.metainfo.xml DESTINATION share/metainfo)
install(FILES ${staged}/RaruduzUZ.1.gz ${staged}/raruduz.1.gz DESTINATION share/man/man1)
install(FILES ${RARUDUZ_PACKAGING_DIR}/copyright ${staged}/changelog.gz
        DESTINATION ${RARUDUZ_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME raruduz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Raruduz developers")
set(CPACK_PACKAGE_CONTACT "Raruduz developers <raruduz@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restore missing dispensing records of a fuel station")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop tool for station technicians. It connects to the station's\n"
  "Firebird database, finds every dispensing event that has no row in the\n"
  "dispensing log, numbers the missing rows after the controller's previous\n"
  "record and inserts them in one transaction, once the technician confirms.\n"
  "Every step goes to the program's log. The console command raruduz makes\n"
  "the same run over SSH, without a display, for one station or many.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Firebird client library is loaded at run time, where dpkg-shlibdeps cannot see it; Qt's
# Russian translations are data files that the window loads at start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, qt6-translations-l10n")
include(CPack)
