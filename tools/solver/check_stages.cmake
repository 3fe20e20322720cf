# Runs `tw_solve COMMAND INPUT --out scratch` and requires the scratch file to equal the
# committed one, so an edited stage source cannot be forgotten in content/ and a change in
# difficulty shows in review.
file(MAKE_DIRECTORY ${OUT})
get_filename_component(name ${COMMITTED} NAME)
execute_process(COMMAND ${SOLVE} ${COMMAND} ${INPUT} --out ${OUT}/${name}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tw_solve ${COMMAND} ${INPUT} failed (${rc}):\n${out}${err}")
endif()
file(READ ${OUT}/${name} built)
file(READ ${COMMITTED} committed)
if(NOT built STREQUAL committed)
  message(FATAL_ERROR "${COMMITTED} is not what tw_solve ${COMMAND} ${INPUT} writes; "
                      "run the 'stages' target")
endif()
