# Writes a transcript from its template: every @REPEAT(COUNT,"UNIT")@ of IN becomes UNIT written
# COUNT times over, the rest is copied as it is. Transcripts with lines too long to read or review
# (a text of 32,768 characters, an array of 32,766 items) are kept so, as NAME.dts.in.
#   cmake -DIN=NAME.dts.in -DOUT=NAME.dts -P expand_repeats.cmake
set(repeat_pattern "@REPEAT\\(([0-9]+),\"([^\"]*)\"\\)@")
file(READ "${IN}" text)
while(text MATCHES "${repeat_pattern}")
  set(call "${CMAKE_MATCH_0}")
  string(REPEAT "${CMAKE_MATCH_2}" ${CMAKE_MATCH_1} expansion)
  string(REPLACE "${call}" "${expansion}" text "${text}")
endwhile()
if(text MATCHES "@REPEAT")
  message(FATAL_ERROR "${IN}: an @REPEAT that is not @REPEAT(COUNT,\"UNIT\")@")
endif()
file(WRITE "${OUT}" "${text}")
