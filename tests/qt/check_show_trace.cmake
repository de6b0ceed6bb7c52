# Opens FORM headless (`dremal run`, run mode) and in a window (`dremal show --trace`) and checks
# that both print the same trace.
file(WRITE ${WORK}/open.script "mode run\nopen \"${FORM}\"\n")
execute_process(COMMAND ${DREMAL} run --script ${WORK}/open.script RESULT_VARIABLE run_rc OUTPUT_VARIABLE run_out)
execute_process(COMMAND ${DREMAL} show ${FORM} --trace --screenshot ${WORK}/trace.png
                RESULT_VARIABLE show_rc OUTPUT_VARIABLE show_out ERROR_VARIABLE show_err)
if(NOT run_rc EQUAL 0 OR NOT show_rc EQUAL 0)
  message(FATAL_ERROR "dremal run exited with ${run_rc}, dremal show with ${show_rc}: ${show_err}")
endif()
if(NOT run_out STREQUAL show_out)
  message(FATAL_ERROR "the traces differ\n--- dremal run:\n${run_out}--- dremal show:\n${show_out}")
endif()
