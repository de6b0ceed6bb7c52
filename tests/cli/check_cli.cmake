# Checks of the dremal program's exit codes and messages. Run with -DDREMAL=<program>
# -DDIR=<this folder>.
# Runs the command; checks its exit code, that its output holds `expected_text` and, unless
# `absent_text` is empty, that it does not hold `absent_text`.
function(check_run name expected_code expected_text absent_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 20)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit code ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: output lacks \"${expected_text}\":\n${out}${err}")
  endif()
  if(NOT absent_text STREQUAL "")
    string(FIND "${out}${err}" "${absent_text}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${name}: output holds \"${absent_text}\":\n${out}${err}")
    endif()
  endif()
endfunction()

function(expect_run name expected_code expected_text)
  check_run(${name} ${expected_code} "${expected_text}" "" ${ARGN})
endfunction()

# expect_run, and the output must not hold `absent_text`.
function(expect_run_without name expected_code expected_text absent_text)
  check_run(${name} ${expected_code} "${expected_text}" "${absent_text}" ${ARGN})
endfunction()

# A script that cannot be parsed runs nothing and names the file and line.
expect_run(parse_error 2 "bad_script.txt:3: a text is not closed" ${DREMAL} run --script ${DIR}/bad_script.txt)
expect_run(unreadable 2 "cannot be read" ${DREMAL} run --script ${DIR}/does-not-exist.txt)
# A failing transcript is reported with its first differing line and the summary.
expect_run(failing_transcript 1 "failing.dts:3: expected: = text \"not what it is\"" ${DREMAL} test ${DIR}/failing.dts)
expect_run(summary 1 "0 passed, 1 failed" ${DREMAL} test ${DIR}/failing.dts)
# {...} that finds no line matching the one after it names that line; lines after the match
# must still match (an extra line after "notify d Explorer" is reported).
expect_run(any_lines_missing 1 "any_lines_missing.dts:4: missing line: notify d NoSuchProperty" ${DREMAL} test ${DIR}/any_lines_missing.dts)
expect_run(any_lines_extra 1 "any_lines_extra.dts:2: unexpected line: notify d AllowMultiselect" ${DREMAL} test ${DIR}/any_lines_extra.dts)
# --transcript prints the script back with the actual lines.
expect_run(transcript 0 "get n1.Text\n> = text \"\"" ${DREMAL} run --transcript --script ${DIR}/failing.dts)


set(work ${CMAKE_CURRENT_BINARY_DIR}/cli-work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/caption.txt "get Form1.Caption\n")

# A form that cannot be loaded exits 2 with its error on the error output and runs no script.
file(WRITE ${work}/huge.json "{\"controls\": [{\"class\": \"Label\", \"name\": \"l\", \"left\": 1e400}]}")
expect_run_without(form_out_of_range 2 "huge.json: control \"l\": key \"left\": number overflow"
                   "= text" ${DREMAL} run ${work}/huge.json --script ${work}/caption.txt)
file(WRITE ${work}/bad.json "{\"controls\": [{\"class\": \"NumInputBox\", \"name\": \"n1\", \"properties\": {\"MaxLength\": -5}}]}")
# A control's own load error is reported and the form still opens: the script runs.
expect_run(form_with_control_error 0 "error 380 \"Invalid property value\" loading n1\n= text \"Form1\""
           ${DREMAL} run ${work}/bad.json --script ${work}/caption.txt)
expect_run_without(form_missing 2 "missing.json: cannot be read" "= text"
                   ${DREMAL} run ${work}/missing.json --script ${work}/caption.txt)
expect_run_without(form_refused_in_transcript_mode 2 "not a regular file" "get Form1.Caption"
                   ${DREMAL} run ${work} --transcript --script ${work}/caption.txt)
# A FIFO is refused at once, never waited on.
execute_process(COMMAND mkfifo ${work}/fifo.json RESULT_VARIABLE mkfifo_code)
if(mkfifo_code EQUAL 0)
  expect_run_without(form_fifo 2 "fifo.json: not a form file: not a regular file" "= text"
                     ${DREMAL} run ${work}/fifo.json --script ${work}/caption.txt)
endif()
# A form that loads runs the script.
file(WRITE ${work}/good.json "{\"name\": \"frmGood\", \"caption\": \"Good\"}")
file(WRITE ${work}/good_caption.txt "get frmGood.Caption\n")
expect_run(form_loads 0 "= text \"Good\"" ${DREMAL} run ${work}/good.json --script ${work}/good_caption.txt)

# Arrays nest at most 64 deep: a deeper script is a parse error, not a crash.
string(REPEAT "[ " 50000 open)
string(REPEAT "] " 50000 close)
file(WRITE ${work}/deep.txt "place NumInputBox n1\nset n1.Text ${open}${close}\n")
expect_run_without(deep_array 2 "deep.txt:2: arrays nest deeper than 64 levels" "error"
                   ${DREMAL} run --script ${work}/deep.txt)
# A wrong number of arguments shows the verb's usage.
file(WRITE ${work}/usage.txt "resize n1 5\n")
expect_run(usage 2 "usage.txt:1: wrong number of arguments for \"resize\" (usage: resize NAME W H)"
           ${DREMAL} run --script ${work}/usage.txt)
# `dremal design --save` prints a control's own load error and still saves the form.
if(DEFINED ENV{QT_QPA_PLATFORM})
  file(WRITE ${work}/lists.json "{\"controls\": [{\"class\": \"DropDownList\", \"name\": \"few\", \"properties\": {\"ListTexts\": \"a|b|c\", \"ItemDataNums\": \"4\"}}]}")
  expect_run(design_save_with_control_error 0
             "dremal design: ${work}/lists.json: control \"few\": error 9: Subscript out of range"
             ${DREMAL} design ${work}/lists.json --save)
  file(READ ${work}/lists.json saved)
  string(FIND "${saved}" "\"ItemdataNums\": \"4\"" kept)
  if(kept EQUAL -1)
    message(FATAL_ERROR "design_save_with_control_error: the saved form lost ItemDataNums:\n${saved}")
  endif()
endif()
