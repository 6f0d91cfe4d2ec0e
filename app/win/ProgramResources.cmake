# The Windows programs' icon and version resources (ProgramResources.rc.in), one function for both
# programs, so that their properties in Explorer say the same things in the same words.

# The publisher that the programs' resources and the installer's entry in the list of programs name.
set(RARUDUZ_PUBLISHER "The Raruduz developers")

# raruduz_program_resources(TARGET DESCRIPTION): gives the program TARGET (whose file is
# TARGET.exe) our icon and a version resource with DESCRIPTION as the description Explorer shows.
# The program's other resources (its manifest) stay in its own .rc.
function(raruduz_program_resources target description)
  set(raruduz_program_name ${target})
  set(raruduz_program_description ${description})
  set(raruduz_publisher ${RARUDUZ_PUBLISHER})
  set(raruduz_program_icon ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/raruduz.ico)
  set(raruduz_program_icon_header ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProgramIcon.h)
  string(REPLACE "." "," raruduz_version_commas ${PROJECT_VERSION}.0)
  set(resources ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProgramResources.rc.in ${resources} @ONLY)
  target_sources(${target} PRIVATE ${resources})
  # windres does not see the icon as the resources' dependency.
  set_source_files_properties(${resources} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${raruduz_program_icon};${raruduz_program_icon_header}")
endfunction()
