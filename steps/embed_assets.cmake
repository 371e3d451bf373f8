# Writes OUTPUT, a C++ file that holds the step-by-step page's markup
# (MARKUP), its script and its style (STYLE) as they stand in their files.
# The script is its model (MODEL), then the page's own files (SCRIPTS, a
# comma-separated list, in order) joined in one function, so that they
# share its names and the page's global scope gets none of them:
#   cmake -DMARKUP=page.html -DMODEL=page_model.js -DSCRIPTS=a.js,b.js -DSTYLE=page.css
#         -DOUTPUT=page_assets.cpp -P embed_assets.cmake
file(READ "${MARKUP}" markup)
file(READ "${MODEL}" script)
string(APPEND script "(() => {\n")
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(file IN LISTS scripts)
  file(READ "${file}" part)
  string(APPEND script "${part}")
endforeach()
string(APPEND script "})();\n")
file(READ "${STYLE}" style)
set(delimiter "maxflow_page")
foreach(text IN ITEMS "${markup}" "${script}" "${style}")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "the page's sources hold the delimiter )${delimiter}\"")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new"
  "// Made at build time from steps/page.html, the page's scripts and steps/page.css.\n"
  "#include \"steps/page_assets.hpp\"\n\n"
  "const char* const PageMarkup = R\"${delimiter}(${markup})${delimiter}\";\n\n"
  "const char* const PageScript = R\"${delimiter}(${script})${delimiter}\";\n\n"
  "const char* const PageStyle = R\"${delimiter}(${style})${delimiter}\";\n")
# Touched only when it changes, so that nothing is rebuilt for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
