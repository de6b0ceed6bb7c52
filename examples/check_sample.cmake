# Runs the sample form with its script as `tools/setup.sh sample` does and compares the trace
# with the expected one, line for line. Run with -DDREMAL=<program> -DDIR=<examples folder>
# -DWORK=<an empty folder of the build tree>: the script runs there, beside a copy of itself
# (it drops "examples/order-entry.script"), so nothing is written into the source tree.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/examples)
file(COPY ${DIR}/order-entry.script DESTINATION ${WORK}/examples)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DREMAL_CONFIG_HOME=${WORK}/config
          ${DREMAL} run ${DIR}/order-entry.form.json --script examples/order-entry.script
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE actual ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dremal run exited with ${rc}: ${err}")
endif()
file(READ ${DIR}/order-entry.expected expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORK}/actual.txt "${actual}")
  message(FATAL_ERROR "the sample's trace differs from order-entry.expected; it is in ${WORK}/actual.txt\n"
                      "diff ${DIR}/order-entry.expected ${WORK}/actual.txt")
endif()
