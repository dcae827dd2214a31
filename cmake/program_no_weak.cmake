# The program's own sources declare no weak symbol: what may be missing from a build (the fault
# points of the test build) is the platform layer's to provide, in every build.
#   cmake -DROOT=<source tree> -P program_no_weak.cmake
file(GLOB_RECURSE sources ${ROOT}/program/*.cpp ${ROOT}/program/*.h ${ROOT}/program/*.c)
set(found "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "__attribute__[ \t]*\\(\\([ \t]*weak|\\[\\[[ \t]*gnu::weak")
  foreach(l ${lines})
    file(RELATIVE_PATH rel ${ROOT} ${f})
    string(APPEND found "\n  ${rel}: ${l}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "weak symbols in program/:${found}")
endif()
message(STATUS "no weak symbol in program/ (${ROOT})")
