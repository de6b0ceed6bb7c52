# `dremal design`: Save (--save) of an untouched form leaves the file as it was; the property
# pages, the About entry, the design surface and its tool window render to pictures; a control
# without pages, an unknown control to select and a wrong grid are refused. Run with
# -DDREMAL=<program> -DFORM=<a form file> -DWORK=<a scratch folder>.
file(REMOVE_RECURSE ${WORK}/design)
file(MAKE_DIRECTORY ${WORK}/design)
set(dir ${WORK}/design)
configure_file(${FORM} ${dir}/designed.json COPYONLY)
execute_process(COMMAND ${DREMAL} design ${dir}/designed.json --save RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dremal design --save exited with ${rc}: ${err}")
endif()
# An untouched form is not rewritten: the file keeps the bytes the user wrote.
file(READ ${FORM} original)
file(READ ${dir}/designed.json designed)
if(NOT designed STREQUAL original)
  message(FATAL_ERROR "design's Save changed an untouched form:\n${designed}\n---\n${original}")
endif()

execute_process(COMMAND ${DREMAL} design ${FORM} --pages dlgExport --screenshot ${dir}/pages.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
foreach(n 1 2 3 4)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/pages-${n}.png)
    message(FATAL_ERROR "no picture of page ${n} (exit ${rc}): ${err}")
  endif()
endforeach()
if(EXISTS ${dir}/pages-5.png)
  message(FATAL_ERROR "a fifth page of FileDialogBox")
endif()
execute_process(COMMAND ${DREMAL} design ${FORM} --about dlgExport --screenshot ${dir}/about.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/about.png)
  message(FATAL_ERROR "no picture of the notes form (exit ${rc}): ${err}")
endif()
execute_process(COMMAND ${DREMAL} design ${FORM} --pages cmdExport --screenshot ${dir}/none.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "cmdExport: no control with pages")
  message(FATAL_ERROR "a control without pages: exit ${rc}: ${err}")
endif()
# The designer's pictures: the form with its selection, and the toolbox with the property list.
execute_process(COMMAND ${DREMAL} design ${FORM} --select dlgExport --grid 60
                        --screenshot ${dir}/surface.png --tools ${dir}/tools.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${dir}/surface.png OR NOT EXISTS ${dir}/tools.png)
  message(FATAL_ERROR "no pictures of the design surface and its tools (exit ${rc}): ${err}")
endif()
execute_process(COMMAND ${DREMAL} design ${FORM} --select dlgExport,nope --tools ${dir}/none.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "nope: no such control")
  message(FATAL_ERROR "an unknown control to select: exit ${rc}: ${err}")
endif()
execute_process(COMMAND ${DREMAL} design ${FORM} --grid 0 --tools ${dir}/none.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--grid needs TWIPS from 1 to 1440")
  message(FATAL_ERROR "a grid of 0 twips: exit ${rc}: ${err}")
endif()
