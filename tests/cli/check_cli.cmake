# Checks of the dremal program's exit codes and messages. Run with -DDREMAL=<program>
# -DDIR=<this folder>.
function(expect_run name expected_code expected_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit code ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: output lacks \"${expected_text}\":\n${out}${err}")
  endif()
endfunction()

# A script that cannot be parsed runs nothing and names the file and line.
expect_run(parse_error 2 "bad_script.txt:3: a text is not closed" ${DREMAL} run --script ${DIR}/bad_script.txt)
expect_run(unreadable 2 "cannot be read" ${DREMAL} run --script ${DIR}/does-not-exist.txt)
# A failing transcript is reported with its first differing line and the summary.
expect_run(failing_transcript 1 "failing.dts:3: expected: = text \"not what it is\"" ${DREMAL} test ${DIR}/failing.dts)
expect_run(summary 1 "0 passed, 1 failed" ${DREMAL} test ${DIR}/failing.dts)
# --transcript prints the script back with the actual lines.
expect_run(transcript 0 "get n1.Text\n> = text \"\"" ${DREMAL} run --transcript --script ${DIR}/failing.dts)
