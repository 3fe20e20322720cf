# Renders the recipe into OUT and checks that every rendered sound decodes in SOUNDS to
# exactly what it decodes to in OUT.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SYNTH} --recipe ${SOUNDS}/recipe.json --out ${OUT} --check ${SOUNDS}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sounds in ${SOUNDS} are not what ${SOUNDS}/recipe.json renders")
endif()
file(GLOB rendered RELATIVE ${OUT} ${OUT}/*.ogg ${OUT}/*.wav)
if(NOT rendered)
  message(FATAL_ERROR "tw_synth rendered nothing")
endif()
