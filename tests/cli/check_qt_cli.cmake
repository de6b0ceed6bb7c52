# Checks of `dremal show` and `dremal design` over the Qt host: without a display they exit 2
# saying so; their batch modes (--screenshot, design --save) never wait for a person: a message
# box is not shown, its `msgbox` line goes to standard output and it is answered with its default
# button, and without a reachable display they choose the offscreen platform themselves.
# Run with -DDREMAL=<program>.
set(work ${CMAKE_CURRENT_BINARY_DIR}/cli-qt-work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# Runs the command in an environment with the display variables given (NAME=VALUE) or unset
# (-NAME); checks its exit code and that its standard output, or its error output, holds the
# text.
function(check name expected_code stream expected_text)
  cmake_parse_arguments(C "" "" "ENV;COMMAND" ${ARGN})
  set(env_args)
  foreach(e IN LISTS C_ENV)
    if(e MATCHES "^-(.*)")
      list(APPEND env_args --unset=${CMAKE_MATCH_1})
    else()
      list(APPEND env_args ${e})
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_args} ${C_COMMAND}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${name}: exit code ${code}, expected ${expected_code}\n${out}--\n${err}")
  endif()
  if(stream STREQUAL "stdout")
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  string(FIND "${text}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name}: ${stream} lacks \"${expected_text}\":\n${out}--\n${err}")
  endif()
endfunction()

# A list whose saved item numbers are not numbers shows message 3001 while it loads.
set(form ${work}/box.form.json)
file(WRITE ${form} "{\"format\": 1, \"name\": \"F\", \"caption\": \"F\", \"left\": 0, \"top\": 0, \"width\": 6000, \"height\": 4500, \"controls\": [{\"class\": \"DropDownList\", \"name\": \"dl\", \"left\": 0, \"top\": 0, \"width\": 3000, \"height\": 300, \"properties\": {\"ListTexts\": \"a|b\", \"ItemDataNums\": \"x|y\"}}]}\n")
set(box_line "msgbox 16 \"Warning!!\" \"Irregal string.\" -> 1\n")

set(offscreen QT_QPA_PLATFORM=offscreen)
set(no_display -DISPLAY -WAYLAND_DISPLAY -QT_QPA_PLATFORM)
set(lost_display DISPLAY=:65000 -WAYLAND_DISPLAY -QT_QPA_PLATFORM)

foreach(case offscreen no_display lost_display)
  file(REMOVE ${work}/${case}.png)
  check(screenshot_${case} 0 stdout "${box_line}" ENV ${${case}}
        COMMAND ${DREMAL} show ${form} --screenshot ${work}/${case}.png)
  if(NOT EXISTS ${work}/${case}.png)
    message(FATAL_ERROR "screenshot_${case}: no picture written")
  endif()
  check(save_${case} 0 stdout "${box_line}" ENV ${${case}} COMMAND ${DREMAL} design ${form} --save)
  check(design_screenshot_${case} 0 stdout "${box_line}" ENV ${${case}}
        COMMAND ${DREMAL} design ${form} --screenshot ${work}/design-${case}.png)
endforeach()
# The save kept what the list loaded.
file(READ ${form} saved)
string(FIND "${saved}" "\"x|y\"" kept)
if(kept EQUAL -1)
  message(FATAL_ERROR "save_offscreen: the saved form lost ItemDataNums:\n${saved}")
endif()

# A window needs a display: without one, exit 2 with how to choose the offscreen platform.
foreach(verb show design)
  check(${verb}_no_display 2 stderr
        "dremal ${verb}: no display is open (DISPLAY and WAYLAND_DISPLAY are unset); to run without a display, set QT_QPA_PLATFORM=offscreen"
        ENV ${no_display} COMMAND ${DREMAL} ${verb} ${form})
  check(${verb}_lost_display 2 stderr
        "dremal ${verb}: no display could be opened (Qt could start no platform plugin); to run without a display, set QT_QPA_PLATFORM=offscreen"
        ENV ${lost_display} COMMAND ${DREMAL} ${verb} ${form})
endforeach()
