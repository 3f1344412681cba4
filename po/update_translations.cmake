# cmake -DXGETTEXT_COMMAND="xgettext;…" -DTEMPLATE=orvenda.pot -DMSGMERGE=msgmerge
#       -DTRANSLATIONS="ru.po;…" -P update_translations.cmake
#
# `make po`: extracts the texts again and merges them into each translation in the
# tree, new texts untranslated. The template's date is left out of the translations, so
# a merge changes them only where the texts changed, and texts the sources no longer hold
# are dropped.
execute_process(COMMAND ${XGETTEXT_COMMAND} --output=${TEMPLATE} RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
    message(FATAL_ERROR "xgettext failed")
endif()
foreach(translation ${TRANSLATIONS})
    execute_process(
        COMMAND ${MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching
                --add-location=file --sort-by-file ${translation} ${TEMPLATE}
        RESULT_VARIABLE merged)
    if(NOT merged EQUAL 0)
        message(FATAL_ERROR "${translation}: msgmerge failed")
    endif()
    get_filename_component(tools ${MSGMERGE} DIRECTORY)
    find_program(MSGATTRIB msgattrib HINTS ${tools} REQUIRED)
    execute_process(
        COMMAND ${MSGATTRIB} --no-obsolete --sort-by-file --output-file=${translation}
                ${translation}
        RESULT_VARIABLE kept)
    if(NOT kept EQUAL 0)
        message(FATAL_ERROR "${translation}: msgattrib failed")
    endif()
    file(READ ${translation} text)
    string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
    file(WRITE ${translation} "${text}")
endforeach()
