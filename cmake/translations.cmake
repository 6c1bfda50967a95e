# The terminal's texts in the user's language (gettext).  Each po/LANG.po is
# compiled to LANG/LC_MESSAGES/soridora.mo under the build folder's locale/,
# where the program finds it when run from the build folder, and installed
# under share/locale.  The sources whose texts are translated are listed in
# po/POTFILES; `cmake --build build --target update-po` brings their new
# texts into every po/LANG.po, for the translator.
find_package(Gettext REQUIRED)
find_program(XGETTEXT xgettext REQUIRED)
set(SORIDORA_LANGUAGES ja)
set(SORIDORA_BUILD_LOCALE locale)

set(catalogues)
foreach(language ${SORIDORA_LANGUAGES})
  set(folder ${CMAKE_BINARY_DIR}/${SORIDORA_BUILD_LOCALE}/${language}/LC_MESSAGES)
  add_custom_command(OUTPUT ${folder}/soridora.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${folder}/soridora.mo ${CMAKE_SOURCE_DIR}/po/${language}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${language}.po
    COMMENT "Compiling the ${language} message catalogue")
  list(APPEND catalogues ${folder}/soridora.mo)
  install(FILES ${folder}/soridora.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(translations ALL DEPENDS ${catalogues})

# The program looks for the installed catalogues relative to its own folder,
# so that any prefix (make install, the .deb's /usr) finds them.
file(RELATIVE_PATH locale_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
target_compile_definitions(soridora_base PRIVATE
  SORIDORA_LOCALE_FROM_BIN="${locale_from_bin}" SORIDORA_BUILD_LOCALE="${SORIDORA_BUILD_LOCALE}")

# The template of the texts, made from the sources (the message catalogue
# test makes it too, to find texts that lack a translation).
file(STRINGS ${CMAKE_SOURCE_DIR}/po/POTFILES translated_sources)
set(template ${CMAKE_BINARY_DIR}/soridora.pot)
add_custom_target(update-po
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=N_ --package-name=soridora
          --package-version=${PROJECT_VERSION} --add-comments=TRANSLATORS: -o ${template} ${translated_sources}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
foreach(language ${SORIDORA_LANGUAGES})
  add_custom_command(TARGET update-po POST_BUILD
    COMMAND ${GETTEXT_MSGMERGE_EXECUTABLE} --update --backup=none ${CMAKE_SOURCE_DIR}/po/${language}.po ${template})
endforeach()
