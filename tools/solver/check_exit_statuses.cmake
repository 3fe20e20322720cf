# tw_solve's exit statuses and messages on good, wrong and broken input.
file(MAKE_DIRECTORY ${OUT})

function(expect code pattern)
  execute_process(COMMAND ${SOLVE} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "tw_solve ${ARGN}: exit ${rc}, expected ${code}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "tw_solve ${ARGN}: output does not match '${pattern}':\n${out}${err}")
  endif()
endfunction()

expect(0 "1-1: ok \\(2 moves\\)" --check ${DATA}/good.json)
expect(0 "1-1  size 4x2x1  2 moves  \\[0, 0\\]  \\+x \\+x" ${DATA}/good.json)
expect(0 "1-1  size" --stage 1-1 ${DATA}/good.json)
expect(1 "wrong.json: stage 1-1: stored answer -x does not clear" --check ${DATA}/wrong.json)
expect(1 "wrong.json: stage 1-2: stored answer takes 4 moves, the shortest takes 2"
       --check ${DATA}/wrong.json)
expect(1 "wrong.json: stage 1-3: cannot be played: AnswerInputs is empty" --check ${DATA}/wrong.json)
expect(1 "wrong.json: stage 1-4: stored answer clears at move 2 of 3" --check ${DATA}/wrong.json)
expect(1 "wrong.json: stage 1-5: no solution" ${DATA}/wrong.json)
expect(2 "no stage 2-1" --stage 2-1 ${DATA}/good.json)
expect(2 "--stage \"x\" is not G-S" --stage x ${DATA}/good.json)
expect(2 "unknown option --fast" --fast ${DATA}/good.json)
expect(2 "no catalogue file given" --check)
expect(2 "missing.json" --check ${DATA}/missing.json)
expect(2 "broken.json: stage 1-1: BlockList" --check ${DATA}/broken.json)
expect(2 "--build needs --out" --build ${DATA}/good.json)
# Stages that cannot be played are refused by the check, naming file, stage and field.
expect(1 "unplayable.json: stage 1-1: cannot be played: SpawnPos \\(0, 1, 0\\) holds a NormalBlock"
       --check ${DATA}/unplayable.json)
expect(1 "unplayable.json: stage 1-2: cannot be played: BlockList has no FusionBlock"
       --check ${DATA}/unplayable.json)
expect(1 "unplayable.json: stage 1-3: cannot be played: BlockList has no GoalBlock"
       --check ${DATA}/unplayable.json)
expect(2 "empty.json: stageDataGroups is empty" --check ${DATA}/empty.json)
