# Runs a libFuzzer target over a scratch copy of its seeds, so the corpus it grows never
# lands in the source tree. Called by CTest with -D FUZZER= SEEDS= WORK= DICT= ARGS= and
# optionally PATTERN= (the seed files, "*.avi" unless given).
if(NOT PATTERN)
    set(PATTERN "*.avi")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/${PATTERN}")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(
    COMMAND "${FUZZER}" ${extra} -dict=${DICT} -artifact_prefix=${WORK}/ "${WORK}/corpus"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB crashes "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
    get_filename_component(name "${FUZZER}" NAME)
    message(FATAL_ERROR "The ${name} fuzzer failed (${result}); inputs kept: ${crashes}")
endif()
