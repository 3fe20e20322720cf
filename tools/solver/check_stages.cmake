# Builds the stage source into a scratch file and requires it to equal the shipped
# catalogue, so an edited source cannot be forgotten in content/.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${SOLVE} --build ${SOURCE} --out ${OUT}/stages.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building ${SOURCE} failed (${rc}):\n${out}${err}")
endif()
file(READ ${OUT}/stages.json built)
file(READ ${SHIPPED} shipped)
if(NOT built STREQUAL shipped)
  message(FATAL_ERROR "${SHIPPED} is not what ${SOURCE} builds to; run the 'stages' target")
endif()
