# Runs the player with ARGS and checks that it exits with WANT_EXIT and that
# its error output matches WANT_STDERR (a regular expression).
execute_process(COMMAND ${PLAYER} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${rc}" STREQUAL "${WANT_EXIT}")
  message(FATAL_ERROR "exit ${rc}, expected ${WANT_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT "${err}" MATCHES "${WANT_STDERR}")
  message(FATAL_ERROR "stderr does not match '${WANT_STDERR}':\n${err}")
endif()
message(STATUS "exit ${rc} as expected")
