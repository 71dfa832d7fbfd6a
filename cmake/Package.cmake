# `cpack -G DEB` builds a Debian package of the install tree.
set(CPACK_PACKAGE_NAME morvek-dice)
set(CPACK_PACKAGE_VENDOR "Morvek Dice Pool Generator developers")
set(CPACK_PACKAGE_CONTACT "Morvek Dice Pool Generator developers <maintainers@morvek.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "roller for ten-sided dice pools")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick how many ten-sided dice to roll and a difficulty, press Roll, and\n\
read the faces and the tally of successes. Tens always succeed and ones\n\
take successes away; a roll with no success and a one is a botch, and\n\
the tens can be rolled again.")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_amd64")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://morvek.example.org/dice")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the X11 platform plugin Qt loads at run time
# and the blackletter faces the windows ask for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-blankenburg, fonts-gamaliel, fonts-liberation2")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
