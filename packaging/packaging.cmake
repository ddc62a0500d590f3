# What the Debian package holds: the program, its menu entry, AppStream metainfo and icons, the
# systemd user units of the daily export (installed, not enabled), the manual page selvane(1),
# the README, the copyright file and the Debian changelog. Tests and benchmarks are never
# installed. Built with scripts/package.sh, which passes Debian's build flags.
include(GNUInstallDirs)

# Packaging builds only the program (scripts/package.sh), not every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(SELVANE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS selvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${SELVANE_PACKAGING_DIR}/selvane-baslat DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/selvane)
install(FILES ${SELVANE_PACKAGING_DIR}/selvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SELVANE_PACKAGING_DIR}/icons/selvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${SELVANE_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/selvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${SELVANE_PACKAGING_DIR}/systemd/selvane-otokaydet.service ${SELVANE_PACKAGING_DIR}/systemd/selvane-otokaydet.timer
        DESTINATION lib/systemd/user)
install(FILES ${SELVANE_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/selvane)
install(FILES ${SELVANE_PACKAGING_DIR}/doc/invalid.selvane.selvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/selvane)

# The manual page and the changelog go in gzipped without a name or time in the gzip header, so
# that the same sources make the same package. Made when CMake configures, again whenever
# either source changes.
set(SELVANE_PACKAGED_DOCS ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${SELVANE_PACKAGED_DOCS})
foreach(pair "doc/selvane.1:selvane.1.gz" "doc/changelog:changelog.Debian.gz")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SELVANE_PACKAGING_DIR}/${source})
  execute_process(COMMAND gzip -9nc ${SELVANE_PACKAGING_DIR}/${source}
                  OUTPUT_FILE ${SELVANE_PACKAGED_DOCS}/${target} RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip ${source}: ${gzipped}")
  endif()
endforeach()
install(FILES ${SELVANE_PACKAGED_DOCS}/selvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SELVANE_PACKAGED_DOCS}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/selvane)
install(FILES ${SELVANE_PACKAGING_DIR}/doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME selvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME selvane)
set(CPACK_PACKAGE_VENDOR "Selvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision: the package's changelog is changelog.Debian.gz, as for any packaged program.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "Selvane <destek@selvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Konaklama tesisleri için misafir kaydı ve kimlik bildirimi")
# The long description, wrapped as Debian's control file wants it (lines under 80 columns);
# CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Otel, pansiyon ve kiralık oda/ev işletmeleri için misafir kayıt programı.
Tesisleri ve odalarını, misafirlerin kimlik bilgileriyle konaklamalarını
tutar; her gün polis (AKBS) ve jandarma (JKBS) istemcilerinin izlediği
klasörlere kimlik bildirim dosyalarını yazar, kaçırılan günleri sonradan
tamamlar.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# postgresql-client: pg_dump and pg_restore, the daily copy and the restore of a server register.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libqt6charts6, libpq5, postgresql-client")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://selvane.invalid")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
