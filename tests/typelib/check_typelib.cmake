# Compares `dremal typelib --json` with the checked-in listing. Run with -DDREMAL=<program>
# -DEXPECTED=<expected.json> -DACTUAL=<where to write the actual listing>.
execute_process(COMMAND ${DREMAL} typelib --json OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE code
                ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "dremal typelib --json exited ${code}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE changes)
  message(FATAL_ERROR "The type library differs from ${EXPECTED}:\n${changes}\n"
                      "When the change is meant (a class landed, a member changed), review it and "
                      "check in the new listing: cp ${ACTUAL} ${EXPECTED}")
endif()

# An argument it does not know: exit 2 with the usage.
execute_process(COMMAND ${DREMAL} typelib --xml RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "usage: dremal typelib \\[--json\\]")
  message(FATAL_ERROR "dremal typelib --xml: exit ${code}, ${out}${err}")
endif()
