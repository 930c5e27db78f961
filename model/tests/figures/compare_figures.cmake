# Runs the unoptimized engine on generated groups, then the optimized one on the same groups
# comparing each figure with the first's.
set(expected ${WORK_FOLDER}/unoptimized_figures.txt)
execute_process(COMMAND ${UNOPTIMIZED} ${GROUPS} OUTPUT_FILE ${expected} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${UNOPTIMIZED} failed: ${rc}")
endif()
execute_process(COMMAND ${OPTIMIZED} ${GROUPS} ${expected} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the optimized engine's figures differ from the unoptimized engine's")
endif()
