# Takes out of the manual page that help2man wrote (MANUAL) the help's own
# paragraphs on the keys in the window and the exit codes, which the page
# has as sections of their own (frostnight.h2m), so that each is said once.
file(READ ${MANUAL} page)
foreach(start "Keys in the window:" "Exit codes:")
  string(FIND "${page}" ".PP\n${start}" from)
  if(from EQUAL -1)
    message(FATAL_ERROR "${MANUAL}: no paragraph \"${start}\" to take out")
  endif()
  string(SUBSTRING "${page}" ${from} -1 rest)
  # The paragraph ends where the next paragraph or section begins.
  string(SUBSTRING "${rest}" 1 -1 after)
  string(REGEX MATCH "\n\\.(PP|SH)" next "${after}")
  string(FIND "${after}" "${next}" length)
  math(EXPR end "${from} + 1 + ${length} + 1")
  string(SUBSTRING "${page}" 0 ${from} head)
  string(SUBSTRING "${page}" ${end} -1 tail)
  set(page "${head}${tail}")
endforeach()
file(WRITE ${MANUAL} "${page}")
