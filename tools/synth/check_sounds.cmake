# Renders the recipe into OUT and compares every file with the one in SOUNDS.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${SYNTH} --recipe ${SOUNDS}/recipe.json --out ${OUT}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tw_synth failed on ${SOUNDS}/recipe.json")
endif()
file(GLOB rendered RELATIVE ${OUT} ${OUT}/*.wav)
if(NOT rendered)
  message(FATAL_ERROR "tw_synth rendered nothing")
endif()
foreach(f ${rendered})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${SOUNDS}/${f}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${SOUNDS}/${f} is not what the recipe renders; build the 'sounds' target")
  endif()
endforeach()
