# Runs PROGRAM with ARGS (a ;-list) and writes what it prints to OUTPUT; fails the build when the
# program fails.
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.tmp)
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: ${result}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
