# The Debian packages (`cpack -G DEB`), one per install component, as Debian splits a library:
#   libdremalN              `lib`: libdremal.so.N, named after its SONAME
#   libdremal-dev           `dev`: headers, static libraries, the .so link, CMake and pkg-config files
#   dremal                  `tools`: the dremal program, and the Qt module of its show and design
#   dremal-designer-plugin  `designer`: the Qt Designer plugin, where it is built
# Each holds its copyright and changelog under /usr/share/doc/PACKAGE. The run-time libraries
# each links are found by dpkg-shlibdeps; what building against libdremal-dev needs besides is
# DREMAL_DEB_DEV_DEPENDS (CMakeLists.txt).
set(CPACK_PACKAGE_NAME dremal)
set(CPACK_PACKAGE_VENDOR "Dremal")
set(CPACK_PACKAGE_CONTACT "Dremal developers <developers@dremal.example.org>")
# Each package's description starts with its own synopsis, so CPACK_PACKAGE_DESCRIPTION_SUMMARY,
# which CPack would put before it, is left unset.
set(dremal_deb_summary "data-entry controls for desktop forms")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped, as Debian ships programs and libraries.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://dremal.example.org/")
# The packages of one build go together: each asks for the others of the same version.
set(dremal_deb_version "${PROJECT_VERSION}")
set(dremal_deb_lib libdremal${PROJECT_VERSION_MAJOR})

set(dremal_deb_components lib dev tools)
if(DREMAL_BUILD_DESIGNER)
  list(APPEND dremal_deb_components designer)
endif()
set(CPACK_COMPONENTS_ALL ${dremal_deb_components})

# A package's description: its synopsis, then paragraphs of lines under 80 characters.
set(dremal_deb_about "Dremal is a C++20 library of sixteen data-entry controls for desktop
forms (numeric input, file names, lists, choices, text, settings persistence)
with a deterministic headless host and a Qt 6 Widgets host.")

# lib: the shared library of the C entry points, with its shlibs file and ldconfig trigger.
set(CPACK_DEBIAN_LIB_PACKAGE_NAME ${dremal_deb_lib})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/triggers ${CMAKE_CURRENT_BINARY_DIR}/debian/triggers
  COPYONLY)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_LIB_DESCRIPTION "${dremal_deb_summary} - shared library
${dremal_deb_about}

This package holds libdremal.so.${PROJECT_VERSION_MAJOR}, the module's C entry points
(registration, class factory, unload query).")

# dev: building applications against Dremal. The Qt host and the QWidgets for uic forms are in
# here too, as static libraries; they need Qt's development files, which only they use.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libdremal-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
list(JOIN DREMAL_DEB_DEV_DEPENDS ", " dremal_deb_dev_depends)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
  "${dremal_deb_lib} (= ${dremal_deb_version}), ${dremal_deb_dev_depends}")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "${dremal_deb_summary} - development files
${dremal_deb_about}

This package holds the headers and the static libraries: the controls with the
headless host (CMake: Dremal::dremal, component Core; pkg-config: dremal), the
Qt host (Dremal::qt, component Qt) and the controls as QWidgets for uic forms
(Dremal::widgets, component Widgets). The Qt components need qt6-base-dev.")

# tools: the dremal program (run, test, show, design, typelib).
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME dremal)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "${dremal_deb_summary} - command-line program
${dremal_deb_about}

This package holds the dremal program: it runs form files with scripts
headless, checks transcripts, shows and designs forms on Qt and lists the
type library. Only show and design load Qt, from /usr/lib/dremal/modules/.")

# designer: the controls in Qt Designer's widget box.
set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME dremal-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES "designer-qt6")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_RECOMMENDS "libdremal-dev (= ${dremal_deb_version})")
set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "${dremal_deb_summary} - Qt Designer plugin
${dremal_deb_about}

This package puts the controls into the widget box of Qt Designer, with their
property pages; forms built with it compile against libdremal-dev
(Dremal::widgets).")

# Each package's copyright and changelog (a native package's, compressed as Debian wants).
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the Debian changelog")
endif()
foreach(component IN LISTS dremal_deb_components)
  string(TOUPPER ${component} upper)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
include(CPack)
