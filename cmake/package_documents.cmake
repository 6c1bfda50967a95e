# The documents that go with the installed program: its manual pages, in
# English and Japanese, with the project's version and the catalogue's
# solids, compressed as Debian wants them (gzip -9n, no name or time
# stored); the copyright file, in
# Debian's machine-readable format, made from LICENSE and the font's licence;
# and the changelog.

set(SORIDORA_MAINTAINER "Soridora developers <soridora@example.org>" CACHE STRING
  "Who answers for the package: the .deb's Maintainer and the copyright file's contact")
find_program(GZIP gzip REQUIRED)

# Each manual page, compressed, in its language's folder of section 1.
set(manual_pages)
foreach(language_folder "" "ja/")
  set(page ${CMAKE_BINARY_DIR}/man/${language_folder}soridora.1)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${language_folder}soridora.1 ${page}.in @ONLY)
  set(kind manual)
  if(language_folder)
    set(kind manual-ja)
  endif()
  add_custom_command(OUTPUT ${page} COMMAND make_from_catalogue ${kind} ${page}.in ${page}
    DEPENDS make_from_catalogue ${page}.in COMMENT "Writing the ${language_folder}soridora.1 manual page's solids")
  add_custom_command(OUTPUT ${page}.gz COMMAND ${GZIP} -9nkf ${page} DEPENDS ${page}
    COMMENT "Compressing the ${language_folder}soridora.1 manual page")
  list(APPEND manual_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${language_folder}man1)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})

# A licence's text as a copyright file's paragraph wants it: every line
# indented by a blank, empty lines as " .".
function(debian_license_text text out)
  string(STRIP "${text}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(program_copyright "${CMAKE_MATCH_1}")
string(REGEX REPLACE ".*Copyright \\(c\\) [^\n]+\n" "" license "${license}")
debian_license_text("${license}" expat_text)

# The font's licence is the authors' statement quoted in FONT-LICENSE.md.
file(STRINGS ${CMAKE_SOURCE_DIR}/model/FONT-LICENSE.md font_statement ENCODING UTF-8 REGEX "^> ")
list(TRANSFORM font_statement REPLACE "^> " "")
list(JOIN font_statement "\n" font_statement)
debian_license_text("${font_statement}" font_text)

set(copyright ${CMAKE_BINARY_DIR}/copyright)
file(WRITE ${copyright} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${SORIDORA_MAINTAINER}

Files: *
Copyright: ${program_copyright}
License: Expat

Files: model/font_data.cpp
Copyright: 2001-2004 Yasuyuki Furukawa and the /efont/ project
Comment: Glyphs of the Shinonome 16-dot bitmap fonts; see model/FONT-LICENSE.md.
License: public-domain
${font_text}

License: Expat
${expat_text}
")
install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(changelog ${CMAKE_BINARY_DIR}/changelog)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz COMMAND ${GZIP} -9nkf ${changelog} DEPENDS ${changelog}
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
