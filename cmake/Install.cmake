# What `cmake --install` puts on a Linux desktop: the program, its desktop
# entry, metainfo, icons in the hicolor theme, the pictures for dense
# screens, and a manual page.
include(GNUInstallDirs)

set(MORVEK_APP_ID org.morvek.DicePoolGenerator)
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(icons_dir ${PROJECT_SOURCE_DIR}/resources/icons)

# The metainfo's newest release must be this version; its date dates the manual page.
set(MORVEK_METAINFO ${desktop_dir}/${MORVEK_APP_ID}.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MORVEK_METAINFO})
file(READ ${MORVEK_METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\"")
    message(FATAL_ERROR "the metainfo has no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "the metainfo's newest release is ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}: add its notes")
endif()
set(MORVEK_RELEASE_DATE ${CMAKE_MATCH_2})
set(MORVEK_MANPAGE ${CMAKE_CURRENT_BINARY_DIR}/morvek-dice.6)
configure_file(${desktop_dir}/morvek-dice.6.in ${MORVEK_MANPAGE} @ONLY)

install(TARGETS morvek-dice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET gnome_decoration)
    install(TARGETS gnome_decoration LIBRARY DESTINATION ${MORVEK_GNOME_DECORATION_DIR})
endif()
install(FILES ${desktop_dir}/${MORVEK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVEK_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MORVEK_FINER_ART} DESTINATION ${CMAKE_INSTALL_DATADIR}/morvek-dice)

foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${icons_dir}/${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${MORVEK_APP_ID}.png)
endforeach()
install(FILES ${icons_dir}/scalable.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${MORVEK_APP_ID}.svg)

install(FILES ${MORVEK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
