# What `cmake --install` puts on a Linux desktop: the program, its desktop
# entry, metainfo, icons in the hicolor theme, a manual page and the docs.
include(GNUInstallDirs)

set(MORVEK_APP_ID org.morvek.DicePoolGenerator)
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
set(icons_dir ${PROJECT_SOURCE_DIR}/resources/icons)

install(TARGETS morvek-dice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/${MORVEK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${MORVEK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${icons_dir}/${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${MORVEK_APP_ID}.png)
endforeach()
install(FILES ${icons_dir}/scalable.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${MORVEK_APP_ID}.svg)

# Debian wants the manual page and the changelog compressed, reproducibly.
find_program(GZIP gzip REQUIRED)
set(gz_dir ${CMAKE_CURRENT_BINARY_DIR}/gz)
foreach(doc morvek-dice.1 changelog)
    add_custom_command(OUTPUT ${gz_dir}/${doc}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${gz_dir}
        COMMAND ${GZIP} -9nc ${desktop_dir}/${doc} > ${gz_dir}/${doc}.gz
        DEPENDS ${desktop_dir}/${doc}
        VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${gz_dir}/morvek-dice.1.gz ${gz_dir}/changelog.gz)
install(FILES ${gz_dir}/morvek-dice.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${desktop_dir}/copyright ${gz_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvek-dice)
