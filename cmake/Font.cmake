# The game's font: IPA PGothic (proportional Latin, full Japanese) cut down at build time
# to the characters the game can show (tools/font/make_font.py says which), and shipped
# with the game so no font package is needed to run it.
set(TW_SOURCE_FONT /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf CACHE FILEPATH
  "IPA PGothic, the font the game's own is cut from (fonts-ipafont-gothic)")
if(NOT EXISTS ${TW_SOURCE_FONT})
  message(FATAL_ERROR "${TW_SOURCE_FONT} is missing: install fonts-ipafont-gothic "
                      "(bash scripts/install-deps.sh)")
endif()
# Debian's fontTools lives with the system Python, which an earlier python3 on PATH may lack.
find_program(TW_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TW_FONT_PYTHON)
  find_program(TW_FONT_PYTHON NAMES python3 REQUIRED)
endif()
execute_process(COMMAND ${TW_FONT_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(FATAL_ERROR "${TW_FONT_PYTHON} has no fontTools: install python3-fonttools "
                      "(bash scripts/install-deps.sh)")
endif()

set(TW_FONT_FILE ${CMAKE_BINARY_DIR}/fonts/tumbleweld-gothic.ttf)
# Every shipped text: the content's texts and the texts written in the code.
file(GLOB_RECURSE TW_FONT_TEXTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/texts/*.json
  ${CMAKE_SOURCE_DIR}/content/credits/*.json
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${TW_FONT_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${TW_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/font/make_font.py
          --font ${TW_SOURCE_FONT} --out ${TW_FONT_FILE} ${TW_FONT_TEXTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/font/make_font.py ${TW_SOURCE_FONT} ${TW_FONT_TEXTS}
  COMMENT "Cutting the game's font from ${TW_SOURCE_FONT}"
  VERBATIM)
add_custom_target(tw_font ALL DEPENDS ${TW_FONT_FILE})
