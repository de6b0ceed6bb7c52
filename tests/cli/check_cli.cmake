# Checks of the dremal program's exit codes and messages. Run with -DDREMAL=<program>
# -DDIR=<this folder> -DVERSION=<the project's version> [-DSANITIZED=ON for a sanitizer build].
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
expect_run(unreadable 2 "does-not-exist.txt: cannot be read: No such file or directory"
           ${DREMAL} run --script ${DIR}/does-not-exist.txt)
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
execute_process(COMMAND chmod -R u+rw ${work} ERROR_QUIET)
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

# Scripts and transcripts are read from regular files only, at most 64 MB: a folder, a device
# and a larger file are refused with the reason, never read or waited on; standard input is
# read under the same bound.
expect_run(script_folder 2 "cli-work: cannot be read: Is a directory" ${DREMAL} run --script ${work})
expect_run(script_device 2 "/dev/zero: cannot be read: not a regular file"
           ${DREMAL} run --script /dev/zero)
expect_run(transcript_device 2 "/dev/zero: cannot be read: not a regular file" ${DREMAL} test /dev/zero)
execute_process(COMMAND truncate -s 67108865 ${work}/big.dts RESULT_VARIABLE truncate_code)
if(truncate_code EQUAL 0)
  expect_run(script_too_large 2 "big.dts: cannot be read: larger than 64 MB"
             ${DREMAL} run --script ${work}/big.dts)
  expect_run(transcript_too_large 1 "big.dts: cannot be read: larger than 64 MB"
             ${DREMAL} test ${work}/big.dts ${DIR}/failing.dts)
endif()
execute_process(COMMAND ${DREMAL} run INPUT_FILE /dev/zero RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 2 OR NOT err MATCHES "<stdin>: cannot be read: larger than 64 MB")
  message(FATAL_ERROR "stdin_bound: exit code ${code}\n${out}${err}")
endif()

# A test run that runs nothing fails: an empty folder, a folder of unreadable files. A folder
# stands for every *.dts below it, in name order (the failing lines come in that order).
file(MAKE_DIRECTORY ${work}/empty)
expect_run(test_empty_folder 2 "no transcript was run" ${DREMAL} test ${work}/empty)
file(WRITE ${work}/suite/b/second.dts "get Form1.Caption\n> = text \"b\"\n")
file(WRITE ${work}/suite/a.dts "get Form1.Caption\n> = text \"a\"\n")
file(WRITE ${work}/suite/c.dts "get Form1.Caption\n> = text \"Form1\"\n")
file(WRITE ${work}/suite/not-a-transcript.txt "get nothing\n")
expect_run(test_folder 1
           "FAIL ${work}/suite/a.dts:2: expected: = text \"a\" | actual: = text \"Form1\"\nFAIL ${work}/suite/b/second.dts:2:"
           ${DREMAL} test ${work}/suite)
expect_run(test_folder_summary 1 "1 passed, 2 failed" ${DREMAL} test ${work}/suite)
expect_run(run_folder_script 2 "suite: cannot be read: Is a directory" ${DREMAL} run --script ${work}/suite)

# A control character or a NUL in a script's command is shown escaped.
string(ASCII 1 soh)
file(WRITE ${work}/control.txt "ge${soh}t x\n")
expect_run(control_in_command 2 "control.txt:1: unknown command \"ge\\u0001t\"" ${DREMAL} run --script ${work}/control.txt)
execute_process(COMMAND printf "place\\000 x\\n" OUTPUT_FILE ${work}/nul.txt)
expect_run(nul_in_command 2 "nul.txt:1: unknown command \"place\\0\"" ${DREMAL} run --script ${work}/nul.txt)

# An unreadable script gives the system's reason. Root reads a file of mode 000: as root, the
# program runs as the user nobody (setpriv), for whom the mode holds.
file(WRITE ${work}/secret.txt "get Form1.Caption\n")
execute_process(COMMAND chmod 000 ${work}/secret.txt)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_user)
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(SETPRIV)
    set(as_user ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
  endif()
endif()
if(NOT uid STREQUAL "0" OR as_user)
  expect_run(permission_denied 2 "secret.txt: cannot be read: Permission denied"
             ${as_user} ${DREMAL} run --script ${work}/secret.txt)
  expect_run(permission_denied_transcript 2 "secret.txt: cannot be read: Permission denied"
             ${as_user} ${DREMAL} test ${work}/secret.txt)
else()
  message(STATUS "permission_denied: skipped (root without setpriv reads a file of mode 000)")
endif()

# The program as a command-line tool: help on standard output with exit 0, the version, and
# a wrong argument named with the reason and the verb's usage, exit 2.
function(expect_stdout name expected_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 20)
  string(FIND "${out}" "${expected_text}" found)
  if(NOT code EQUAL 0 OR found EQUAL -1 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${name}: exit code ${code}, standard output lacks \"${expected_text}\" "
                        "or there is an error output:\n${out}\n--\n${err}")
  endif()
endfunction()
expect_stdout(help "usage: dremal run [FORM] [--script FILE] [--transcript]\n       dremal test FILE|FOLDER..." ${DREMAL} --help)
expect_stdout(help_short "dremal typelib [--json]" ${DREMAL} -h)
expect_stdout(help_verb "usage: dremal test FILE|FOLDER...\n\nRuns each transcript" ${DREMAL} help test)
expect_stdout(help_option "Exit codes: 0 the script ran to its end" ${DREMAL} run --help)
foreach(verb run test show design typelib help)
  expect_stdout(help_${verb} "usage: dremal ${verb}" ${DREMAL} help ${verb})
endforeach()
expect_stdout(version "dremal ${VERSION}\n" ${DREMAL} --version)
expect_run(no_verb 2 "dremal: which verb?" ${DREMAL})
expect_run(unknown_verb 2 "dremal: unknown verb \"frob\"" ${DREMAL} frob)
expect_run(help_unknown_verb 2 "dremal help: unknown verb \"frob\"" ${DREMAL} help frob)
expect_run(unknown_option 2 "dremal run: unknown option \"--scrpt\"\nusage: dremal run" ${DREMAL} run --scrpt x)
expect_run(missing_value 2 "dremal run: --script needs a FILE" ${DREMAL} run --script)
expect_run(second_form 2 "dremal run: a second FORM \"b.json\" (one form file at most)" ${DREMAL} run a.json b.json)
expect_run(test_without_file 2 "dremal test: needs a FILE or a FOLDER" ${DREMAL} test)
expect_run(typelib_option 2 "dremal typelib: unknown option \"--xml\"" ${DREMAL} typelib --xml)
expect_run(show_without_form 2 "dremal show: needs a FORM" ${DREMAL} show)
expect_run(design_save_alone 2 "dremal design: --save goes alone" ${DREMAL} design f.json --save --screenshot x.png)

# Running out of memory is a message and exit 2 (for `test`: that transcript fails), never an
# abort: a script of one 40 MB line under a 160 MB address space.
find_program(PRLIMIT prlimit)
if(PRLIMIT AND NOT SANITIZED)
  string(REPEAT "x" 41943040 long_text)
  file(WRITE ${work}/long.dts "write \"a.txt\" \"${long_text}\"\n")
  set(long_text)
  set(limited ${PRLIMIT} --as=167772160)
  expect_run(out_of_memory 2 "dremal: out of memory" ${limited} ${DREMAL} run --script ${work}/long.dts)
  expect_run(out_of_memory_transcript 1 "FAIL ${work}/long.dts: out of memory\n0 passed, 1 failed"
             ${limited} ${DREMAL} test ${work}/long.dts)
else()
  message(STATUS "out_of_memory: skipped (no prlimit, or a sanitizer build's address space)")
endif()
# `dremal design --save` prints a control's own load error, naming the key at fault, and still
# saves the form.
if(DEFINED ENV{QT_QPA_PLATFORM})
  file(WRITE ${work}/lists.json "{\"controls\": [{\"class\": \"DropDownList\", \"name\": \"few\", \"properties\": {\"ListTexts\": \"a|b|c\", \"ItemDataNums\": \"4\"}}]}")
  expect_run(design_save_with_control_error 0
             "dremal design: ${work}/lists.json: control \"few\", key \"ItemDataNums\": error 9: Subscript out of range"
             ${DREMAL} design ${work}/lists.json --save)
  # The form was not changed, so the save keeps the file as it was, the refused value included.
  file(READ ${work}/lists.json saved)
  string(FIND "${saved}" "\"ItemDataNums\": \"4\"" kept)
  if(kept EQUAL -1)
    message(FATAL_ERROR "design_save_with_control_error: the saved form lost ItemDataNums:\n${saved}")
  endif()
endif()
