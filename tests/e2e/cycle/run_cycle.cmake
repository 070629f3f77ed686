# Plays the module cycle (SCRIPT) from a fresh store in which every timed
# reward has been claimed, so no gift stands in the way on the street.
file(REMOVE_RECURSE ${STORE})
file(WRITE ${STORE}/data/UserDefault.xml
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot version=\"1\">\n"
     "  <entry key=\"key_rewarding_num\">16</entry>\n</userDefaultRoot>\n")
execute_process(COMMAND ${PLAYER} --script ${SCRIPT} --storage ${STORE} --shots ${SHOTS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the module cycle failed (exit ${rc})")
endif()
