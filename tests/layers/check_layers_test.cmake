# cmake/check_layers.cmake over small source trees made here: includes that point down pass, and
# each include that points up a layer fails, naming the file and the header.
#   cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<folder> -P check_layers_test.cmake

# Runs the check over a tree of one file that includes `header` and expects `fault` (a text of
# the failure) or, with an empty fault, success.
function(expect file header fault)
  set(root ${WORK}/tree)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "// a file of the tree\n#pragma once\n\n#include <vector>\n#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  if(fault STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${file} including ${header} was refused: ${said}")
    endif()
  elseif(rc EQUAL 0)
    message(FATAL_ERROR "${file} including ${header} was let through")
  else()
    string(FIND "${said}" "${fault}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file} including ${header}: expected \"${fault}\", got: ${said}")
    endif()
  endif()
endfunction()

# Down the layers, within a folder, and what tests may use.
expect(dremal/controls/numeric/box.h dremal/framework/error.h "")
expect(dremal/controls/choice/option.cpp dremal/controls/common/delimited_split.h "")
expect(dremal/controls/lists/list.cpp dremal/controls/lists/list.h "")
expect(dremal/host/qt/view.cpp dremal/host/widget_models/text_box_model.h "")
expect(dremal/abi/c_api.cpp dremal/host/headless/headless_host.h "")
expect(dremal/controls/numeric/box_test.cpp dremal/host/headless/headless_host.h "")
expect(dremal/platform/file_test.cpp tests/support/temp_folder.h "")
expect(tools/dremal/show.cpp dremal/host/qt/qt_host.h "")
# The single includes: dremal.h gathers up to the headless host, qt.h the Qt host and widgets.
expect(dremal/dremal.h dremal/host/headless/headless_host.h "")
expect(dremal/qt.h dremal/host/qt/qt_host.h "")
expect(dremal/qt.h dremal/designer/widgets.h "")
expect(dremal/qt.h dremal/dremal.h "")

# Up a layer: a control's header that uses a host's types only still fails.
expect(dremal/controls/numeric/box.h dremal/host/headless/headless_host.h
  "dremal/controls/numeric/box.h includes dremal/host/headless/headless_host.h: dremal/controls/numeric may include only from")
expect(dremal/framework/text.h dremal/platform/ini_file.h
  "dremal/framework/text.h includes dremal/platform/ini_file.h")
expect(dremal/controls/choice/option.cpp dremal/controls/lists/list.h
  "dremal/controls/choice/option.cpp includes dremal/controls/lists/list.h")
expect(dremal/dialogs/box.cpp dremal/module/classes.h "dremal/dialogs/box.cpp includes dremal/module/classes.h")
expect(dremal/module/classes.cpp dremal/host/form_base.h "dremal/module/classes.cpp includes dremal/host/form_base.h")
expect(dremal/host/form_base.cpp dremal/host/headless/headless_host.h
  "dremal/host/form_base.cpp includes dremal/host/headless/headless_host.h")
expect(dremal/host/qt/qt_host.cpp dremal/host/headless/headless_host.h
  "dremal/host/qt/qt_host.cpp includes dremal/host/headless/headless_host.h")
expect(dremal/module/classes.cpp dremal/abi/dremal_c.h "dremal/module/classes.cpp includes dremal/abi/dremal_c.h")
# Test harnesses stay out of the library; tests of the layers below the hosts use no Qt.
expect(dremal/host/site_base.h tests/support/probe_control.h
  "dremal/host/site_base.h includes tests/support/probe_control.h")
expect(dremal/controls/numeric/box_test.cpp dremal/host/qt/qt_host.h
  "dremal/controls/numeric/box_test.cpp includes dremal/host/qt/qt_host.h")
expect(dremal/host/form_file.cpp tools/dremal/runner.h "dremal/host/form_file.cpp includes tools/dremal/runner.h")
expect(dremal/dremal.h dremal/host/qt/qt_host.h
  "dremal/dremal.h includes dremal/host/qt/qt_host.h: dremal/dremal.h may include only from")
expect(dremal/dremal.h dremal/qt.h "dremal/dremal.h includes dremal/qt.h")
expect(dremal/qt.h tools/dremal/runner.h "dremal/qt.h includes tools/dremal/runner.h")
# Nothing else sits beside the single includes.
expect(dremal/extra.h dremal/framework/error.h "the folder dremal has no place in the layers")
# A folder the layers do not know.
expect(dremal/gadgets/gadget.h dremal/framework/error.h "the folder dremal/gadgets has no place in the layers")
file(REMOVE_RECURSE ${WORK}/tree)
