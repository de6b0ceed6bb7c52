# Checks that every include of ours points down the layers (docs/architecture.md):
#   cmake -DROOT=<source folder> [-DSTAMP=<file written on success>] -P cmake/check_layers.cmake
#
# Each folder under dremal/ and tools/ has the list of folders its files may include (its
# "dremal/...", "tests/..." and "tools/..." includes; system and Qt headers are not ours). A
# file's own folder is always allowed (not to a file with a rule of its own, below). Tests
# (*_test.cpp) may include besides the headless host and every layer under it, and the
# harnesses of tests/support/; production files never include tests/. A folder without a rule
# fails too, so a new folder is given its place.
# Linking each layer alone (the *_alone libraries) catches calls that point up; this check
# also catches an include that uses only types or inline code of a layer above.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> [-DSTAMP=<file>] -P check_layers.cmake")
endif()

# --- the layers, bottom up: each list is what a folder of that layer may include.
set(framework dremal/framework)
set(platform ${framework} dremal/platform)
set(controls_common ${platform} dremal/controls/common)
set(control_kinds dremal/controls/numeric dremal/controls/filename dremal/controls/lists
  dremal/controls/choice dremal/controls/text)
set(controls ${controls_common} ${control_kinds} dremal/dialogs dremal/utilities)
set(module ${controls} dremal/module)
set(host ${module} dremal/host)
set(widget_models ${host} dremal/host/widget_models)
set(headless ${widget_models} dremal/host/headless)
set(qt ${widget_models} dremal/host/qt)
set(abi ${headless} dremal/abi)
set(everything ${abi} dremal/host/qt)

# allow.FOLDER: what the files of FOLDER may include.
set(allow.dremal/framework ${framework})
set(allow.dremal/platform ${platform})
set(allow.dremal/controls/common ${controls_common})
foreach(kind IN LISTS control_kinds)
  # A control kind uses the shared pieces of the controls, never another kind.
  set(allow.${kind} ${controls_common})
endforeach()
set(allow.dremal/dialogs ${platform})
set(allow.dremal/utilities ${platform})
set(allow.dremal/module ${module})
set(allow.dremal/host ${host})
set(allow.dremal/host/widget_models ${widget_models})
set(allow.dremal/host/headless ${headless})
set(allow.dremal/host/qt ${qt})
set(allow.dremal/abi ${abi})
set(allow.tools/dremal ${everything})
# dremal/designer/ is the generated widget classes of the build folder.
set(allow.tools/designer ${everything} dremal/designer)
# The single includes at the top of dremal/ (docs/architecture.md): <dremal/dremal.h> gathers
# what Dremal::dremal holds, <dremal/qt.h> the Qt host and the uic widgets over it. A file
# rule (allow_file.FILE) names what that file may include, its own folder not included, so
# dremal.h cannot include qt.h; dremal/ itself has no folder rule, so nothing else lives there.
set(allow_file.dremal/dremal.h ${headless})
set(allow_file.dremal/qt.h ${qt} dremal dremal/designer)
# What tests may include besides their folder's list.
set(test_extra ${headless} tests/support)

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/dremal/*.h ${ROOT}/dremal/*.cpp ${ROOT}/dremal/*.c
  ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
list(SORT files)
set(faults)
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  if(DEFINED allow_file.${file})
    set(rule ${allow_file.${file}})
    set(allowed ${rule})
    set(who ${file})
  elseif(DEFINED allow.${folder})
    set(rule ${allow.${folder}})
    set(allowed ${rule} ${folder})
    set(who ${folder})
  else()
    list(APPEND faults "${file}: the folder ${folder} has no place in the layers (cmake/check_layers.cmake)")
    continue()
  endif()
  if(file MATCHES "_test\\.cpp$")
    list(APPEND allowed ${test_extra})
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(dremal|tests|tools)/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    get_filename_component(header_folder ${header} DIRECTORY)
    if(NOT header_folder IN_LIST allowed)
      list(JOIN rule ", " may)
      list(APPEND faults "${file} includes ${header}: ${who} may include only from ${may}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that point up a layer:\n  ${text}")
endif()
list(LENGTH files count)
if(STAMP)
  file(WRITE ${STAMP} "${count} files checked\n")
endif()
message(STATUS "check_layers: ${count} files, every include points down")
