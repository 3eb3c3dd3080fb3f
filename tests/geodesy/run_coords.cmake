# Runs `pelmorant coords` on one input file and checks its standard output,
# exit code and standard error.
#   PROGRAM        the pelmorant executable
#   ARGS           arguments after "coords", separated by "|"
#   INPUT          file given on standard input
#   EXPECTED       file with the expected standard output (optional)
#   EXPECTED_CODE  expected exit code
#   ERROR_REGEX    expected in standard error (optional); without it standard
#                  error must be empty
string(REPLACE "|" ";" args "${ARGS}")
execute_process(
  COMMAND ${PROGRAM} coords ${args}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE code)

if(NOT code STREQUAL EXPECTED_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "standard output differs\n--- got:\n${out}--- expected:\n${expected}")
  endif()
endif()
if(DEFINED ERROR_REGEX)
  if(NOT err MATCHES "${ERROR_REGEX}")
    message(FATAL_ERROR "standard error does not match \"${ERROR_REGEX}\":\n${err}")
  endif()
elseif(NOT err STREQUAL "")
  message(FATAL_ERROR "unexpected standard error:\n${err}")
endif()
