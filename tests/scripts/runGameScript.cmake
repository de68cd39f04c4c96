# runGameScript.cmake -- runs a script test through the ombrastel executable and compares what it prints.
#
#    cmake -DENGINE=<ombrastel> -DSCRIPT=<test.cs> -DEXPECTED=<test.expected> -DWORKDIR=<dir>
#          [-DGAME=<folder>] -P runGameScript.cmake
#
# The test script is copied into an empty project folder and run as the entry
# script: ombrastel -project <dir> <test.cs>.  It runs as a game does: it
# switches the console window on to print, and ends itself with quit().
# Its preferences folder lies in <dir>.appdata (XDG_DATA_HOME), made empty
# before the first run and kept across runs, never in the user's own.
# Standard output and standard error together must equal the expected text.
# With GAME, the whole game folder is copied and SCRIPT names its entry script.
# Beside the script, optional files:
#    <test>.input     fed to standard input (lines typed into the console window)
#    <test>.exitcode  the expected exit code (0 when absent)
#    <test>.args      extra arguments after the script name, one per line
#    <test>.runs      run the game this many times in the same folder; run i
#                     gets the extra argument "run<i>" (so $Game::argv4), and
#                     the outputs are joined in order
#    <test>.data/     files copied into the project folder first
#    <test>.identical pairs of files (in the project folder, two names a line)
#                     that must be byte for byte the same after the runs
#    <test>.project   run with "-project" and this folder (relative to the
#                     fresh project folder) and no script: start-up failures;
#                     further lines are the arguments after the folder
cmake_minimum_required(VERSION 3.25)

get_filename_component(_name ${SCRIPT} NAME)
get_filename_component(_stem ${SCRIPT} NAME_WE)
get_filename_component(_dir ${SCRIPT} DIRECTORY)

file(REMOVE_RECURSE ${WORKDIR} ${WORKDIR}.appdata)
file(MAKE_DIRECTORY ${WORKDIR} ${WORKDIR}.appdata)
set(ENV{XDG_DATA_HOME} ${WORKDIR}.appdata)
if(GAME)
  file(COPY ${GAME}/ DESTINATION ${WORKDIR})
else()
  file(COPY ${SCRIPT} DESTINATION ${WORKDIR})
endif()
if(IS_DIRECTORY ${_dir}/${_stem}.data)
  file(COPY ${_dir}/${_stem}.data/ DESTINATION ${WORKDIR})
endif()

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

set(_runs 1)
if(EXISTS ${_dir}/${_stem}.runs)
  file(STRINGS ${_dir}/${_stem}.runs _runs LIMIT_COUNT 1)
endif()
set(_command ${ENGINE} -project ${WORKDIR} ${_name} ${_args})
if(EXISTS ${_dir}/${_stem}.project)
  file(STRINGS ${_dir}/${_stem}.project _project)
  set(_command ${ENGINE} -project ${_project})
endif()

set(_out "")
foreach(_run RANGE 1 ${_runs})
  set(_run_arg)
  if(_runs GREATER 1)
    set(_run_arg run${_run})
  endif()
  execute_process(
    COMMAND ${_command} ${_run_arg}
    WORKING_DIRECTORY ${WORKDIR}
    INPUT_FILE ${_input}
    OUTPUT_VARIABLE _run_out
    ERROR_VARIABLE _run_out
    RESULT_VARIABLE _rc
    TIMEOUT 120)
  string(APPEND _out "${_run_out}")
  if(NOT _rc STREQUAL _expected_rc)
    break()
  endif()
endforeach()

file(READ ${EXPECTED} _want)
# Paths of the project folder differ between machines.
string(REPLACE "${WORKDIR}" "<project>" _out "${_out}")
if(NOT _out STREQUAL _want)
  message(FATAL_ERROR "output of ${_name} differs\n--- expected\n${_want}--- actual\n${_out}---")
endif()
if(NOT _rc STREQUAL _expected_rc)
  message(FATAL_ERROR "${_name}: exit code ${_rc}, expected ${_expected_rc}\n${_out}")
endif()
if(EXISTS ${_dir}/${_stem}.identical)
  file(STRINGS ${_dir}/${_stem}.identical _pairs)
  foreach(_pair ${_pairs})
    separate_arguments(_pair)
    list(GET _pair 0 _first)
    list(GET _pair 1 _second)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/${_first} ${WORKDIR}/${_second}
      RESULT_VARIABLE _differs)
    if(_differs)
      message(FATAL_ERROR "${_name}: ${_first} and ${_second} differ")
    endif()
  endforeach()
endif()
