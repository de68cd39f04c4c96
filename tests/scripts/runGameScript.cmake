# runGameScript.cmake -- runs a script test through the ombrastel executable and compares what it prints.
#
#    cmake -DENGINE=<ombrastel> -DSCRIPT=<test.cs> -DEXPECTED=<test.expected> -DWORKDIR=<dir> -P runGameScript.cmake
#
# The test script is copied into an empty project folder and run as the entry
# script: ombrastel -project <dir> <test.cs>.  It runs as a game does: it
# switches the console window on to print, and ends itself with quit().
# Standard output and standard error together must equal the expected text.
# Beside the script, optional files:
#    <test>.input     fed to standard input (lines typed into the console window)
#    <test>.exitcode  the expected exit code (0 when absent)
#    <test>.args      extra arguments after the script name, one per line
cmake_minimum_required(VERSION 3.25)

get_filename_component(_name ${SCRIPT} NAME)
get_filename_component(_stem ${SCRIPT} NAME_WE)
get_filename_component(_dir ${SCRIPT} DIRECTORY)

file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(COPY ${SCRIPT} DESTINATION ${WORKDIR})

set(_input /dev/null)
if(EXISTS ${_dir}/${_stem}.input)
  set(_input ${_dir}/${_stem}.input)
endif()
set(_expected_rc 0)
if(EXISTS ${_dir}/${_stem}.exitcode)
  file(STRINGS ${_dir}/${_stem}.exitcode _expected_rc LIMIT_COUNT 1)
endif()
set(_args)
if(EXISTS ${_dir}/${_stem}.args)
  file(STRINGS ${_dir}/${_stem}.args _args)
endif()

execute_process(
  COMMAND ${ENGINE} -project ${WORKDIR} ${_name} ${_args}
  WORKING_DIRECTORY ${WORKDIR}
  INPUT_FILE ${_input}
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _out
  RESULT_VARIABLE _rc
  TIMEOUT 120)

file(READ ${EXPECTED} _want)
# Paths of the project folder differ between machines.
string(REPLACE "${WORKDIR}" "<project>" _out "${_out}")
if(NOT _out STREQUAL _want)
  message(FATAL_ERROR "output of ${_name} differs\n--- expected\n${_want}--- actual\n${_out}---")
endif()
if(NOT _rc STREQUAL _expected_rc)
  message(FATAL_ERROR "${_name}: exit code ${_rc}, expected ${_expected_rc}\n${_out}")
endif()
