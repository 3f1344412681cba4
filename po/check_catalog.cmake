# cmake -DMSGMERGE=… -DMSGFMT=… -DTRANSLATION=ru.po -DTEMPLATE=orvenda.pot
#       -DMERGED=merged.po -DCATALOG=ru.mo -P check_catalog.cmake
#
# Merges the translation with the texts the sources hold now and compiles it, checking
# the format directives and the header. Fails, listing them, when a text has no
# translation or a fuzzy one: the catalog must be complete.
execute_process(
    COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --output-file=${MERGED}
            ${TRANSLATION} ${TEMPLATE}
    RESULT_VARIABLE merged)
if(NOT merged EQUAL 0)
    message(FATAL_ERROR "${TRANSLATION}: msgmerge failed")
endif()
execute_process(
    COMMAND ${MSGFMT} --check --statistics --output-file=${CATALOG}.new ${MERGED}
    RESULT_VARIABLE compiled
    ERROR_VARIABLE statistics)
if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "${TRANSLATION}: msgfmt --check failed:\n${statistics}")
endif()
if(statistics MATCHES "fuzzy|untranslated")
    get_filename_component(msgattrib_dir ${MSGFMT} DIRECTORY)
    find_program(MSGATTRIB msgattrib HINTS ${msgattrib_dir})
    execute_process(
        COMMAND ${MSGATTRIB} --no-obsolete --untranslated ${MERGED}
        OUTPUT_VARIABLE untranslated)
    execute_process(
        COMMAND ${MSGATTRIB} --no-obsolete --only-fuzzy ${MERGED}
        OUTPUT_VARIABLE fuzzy)
    file(REMOVE ${CATALOG}.new)
    message(FATAL_ERROR
        "${TRANSLATION} is not complete (${statistics}); run `make po` and translate:\n"
        "${untranslated}${fuzzy}")
endif()
file(RENAME ${CATALOG}.new ${CATALOG})
