# `dremal run`, `dremal test` and `dremal typelib` load no Qt library: the dynamic loader's own
# account of what it loads (LD_DEBUG=libs on standard error) names no libQt6. `dremal show`
# loads the Qt host from its module, and the same account names Qt there (so the check sees what
# it looks for). A copy of the program without its module beside it refuses `show` and
# `design` with exit code 2, saying why.
# Run with -DDREMAL=<program> -DQT=<ON when the Qt host is built> -DDIR=<this folder>.
set(work ${CMAKE_CURRENT_BINARY_DIR}/cli-no-qt-work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/config)
file(WRITE ${work}/empty.script "")
file(WRITE ${work}/empty.dts "")

# Runs the command with LD_DEBUG=libs; checks its exit code and whether the loader's account
# names libQt6 (LOADS_QT TRUE or FALSE).
function(check_loads name expected_code loads_qt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs DREMAL_CONFIG_HOME=${work}/config
                          QT_QPA_PLATFORM=offscreen ${ARGN}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 60)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit code ${code}, expected ${expected_code}\n${out}--\n${err}")
  endif()
  if(NOT err MATCHES "calling init: [^\n]*libc\\.so")
    message(FATAL_ERROR "${name}: the loader gave no account of its libraries:\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]*libQt6[^\n]*" qt_lines "${err}")
  if(loads_qt AND NOT qt_lines)
    message(FATAL_ERROR "${name}: no Qt library was loaded:\n${err}")
  elseif(NOT loads_qt AND qt_lines)
    list(GET qt_lines 0 first)
    message(FATAL_ERROR "${name}: a Qt library was loaded:\n${first}")
  endif()
endfunction()

check_loads(run_empty_script 0 FALSE ${DREMAL} run --script ${work}/empty.script)
check_loads(run_form 0 FALSE ${DREMAL} run ${DIR}/../../examples/order-entry.form.json
            --script ${work}/empty.script)
check_loads(test_transcript 0 FALSE ${DREMAL} test ${work}/empty.dts)
check_loads(typelib 0 FALSE ${DREMAL} typelib)
if(QT)
  check_loads(show_loads_qt 0 TRUE ${DREMAL} show ${DIR}/../../examples/order-entry.form.json
              --screenshot ${work}/shown.png)
endif()

# The program alone, its module left behind.
file(COPY ${DREMAL} DESTINATION ${work}/alone)
get_filename_component(program_name ${DREMAL} NAME)
foreach(verb show design)
  execute_process(COMMAND ${work}/alone/${program_name} ${verb} x.form.json
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(QT)
    set(expected "dremal ${verb}: the Qt host is not available: [^\n]*dremal-qt-verbs\\.so")
  else()
    set(expected "dremal ${verb}: the Qt host is not available: this build has no Qt host")
  endif()
  if(NOT code EQUAL 2 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "${verb}_without_module: exit code ${code}, expected 2 and \"${expected}\":\n${err}")
  endif()
endforeach()
