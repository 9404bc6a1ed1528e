# What the line-by-line tree checks share: writing a self test's fixture files, judging what a self
# test found against what it planted, and failing a real run with every fault listed.

# Writes one fixture file under `root`, one line per further argument.
function(write_fixture root path)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE ${root}/${path} "${text}\n")
endfunction()

# Fails unless VIOLATIONS names exactly the places given after `check` (a "file" or "file:line"),
# each once; `fault` says in words what was planted, for the message.
function(expect_violations check fault)
  set(expected ${ARGN})
  list(LENGTH VIOLATIONS count)
  list(LENGTH expected expected_count)
  if(NOT count EQUAL expected_count)
    string(REPLACE ";" "\n  " shown "${VIOLATIONS}")
    message(FATAL_ERROR "${check} self test: expected ${expected_count} faults, found ${count}:\n  ${shown}")
  endif()
  foreach(place ${expected})
    string(FIND "${VIOLATIONS}" "${place}:" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${check} self test: the ${fault} at ${place} went unnoticed")
    endif()
  endforeach()
  message(STATUS "${check} self test: all ${count} planted faults found, nothing else")
endfunction()

# Fails with every line of VIOLATIONS under `headline` (which the count of faults begins), or says
# `all_clear`.
function(report_violations headline all_clear)
  if(VIOLATIONS)
    list(LENGTH VIOLATIONS count)
    string(REPLACE ";" "\n  " shown "${VIOLATIONS}")
    message(FATAL_ERROR "${count} ${headline}:\n  ${shown}")
  endif()
  message(STATUS "${all_clear}")
endfunction()
