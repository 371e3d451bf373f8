# Fails when a source of the page's engine throws, tries or catches. The
# engine is built without unwinding: a throw ends the call, so a catch
# there is dead code, and a refusal must come back as a value. Comments
# are left out of the search.
#
#   cmake -DROOT=DIR -DSOURCES="a.cpp;b.cpp" -P engine_sources_check.cmake
set(found "")
foreach(source IN LISTS SOURCES)
  if(NOT IS_ABSOLUTE "${source}")
    set(source "${ROOT}/${source}")
  endif()
  file(READ "${source}" text)
  get_filename_component(stem "${source}" NAME_WLE)
  get_filename_component(folder "${source}" DIRECTORY)
  if(EXISTS "${folder}/${stem}.hpp")
    file(READ "${folder}/${stem}.hpp" header)
    string(APPEND text "\n${header}")
  endif()
  string(REGEX REPLACE "//[^\n]*" "" code "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" code "${code}")
  string(REGEX MATCHALL "[^A-Za-z0-9_](try[ \t\n]*{|catch[ \t\n]*\\(|throw[ \t\n;(])"
         uses "${code}")
  if(uses)
    list(APPEND found "${source}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "these sources of the engine throw or catch: ${found}")
endif()
list(LENGTH SOURCES count)
message(STATUS "${count} sources of the engine, and their headers, neither throw nor catch")
