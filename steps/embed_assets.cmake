# Writes the step-by-step page's files as C++, each where it is asked for:
# MARKUP_OUTPUT holds its markup (MARKUP), OUTPUT its script, its style
# (STYLE) and its engine (ENGINE, the WebAssembly module in base64, or
# none). The script is the loader (LOADER), then each module (MODULES, a
# comma-separated list) as a function of its own that the loader makes when
# it is first required, and the page starts at MAIN, the file of its start:
#   cmake -DMARKUP=page.html -DLOADER=modules.js -DMODULES=a.js,b.js -DMAIN=b.js
#         -DSTYLE=page.css -DENGINE=engine.b64 -DOUTPUT=page_assets.cpp
#         -DMARKUP_OUTPUT=page_markup.cpp -P embed_assets.cmake
file(READ "${MARKUP}" markup)
file(READ "${LOADER}" script)
string(APPEND script "{\nconst sources = {\n")
string(REPLACE "," ";" modules "${MODULES}")
foreach(file IN LISTS modules)
  file(READ "${file}" part)
  get_filename_component(name "${file}" NAME)
  string(APPEND script "\"${name}\": function (require, module) {\n${part}},\n")
endforeach()
string(APPEND script "};\npageModules(sources)(\"${MAIN}\");\n}\n")
file(READ "${STYLE}" style)
set(engine "")
if(ENGINE)
  file(READ "${ENGINE}" engine)
endif()
set(delimiter "maxflow_page")
foreach(text IN ITEMS "${markup}" "${script}" "${style}")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "the page's sources hold the delimiter )${delimiter}\"")
  endif()
endforeach()

# The page's parser ends the script at its first "</script", wherever it
# stands: the script would run cut short, and its hash would not hold.
string(TOLOWER "${script}" lower_script)
string(FIND "${lower_script}" "</script" script_end)
if(NOT script_end EQUAL -1)
  message(FATAL_ERROR "the page's scripts hold \"</script\", which ends the script early: "
                      "write <\\/script in a string")
endif()

# Touched only when it changes, so that nothing is rebuilt for nothing.
function(write_if_changed path content_variable)
  file(WRITE "${path}.new" "${${content_variable}}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
endfunction()

set(markup_source "// Made at build time from steps/page.html.\n#include \"steps/page_assets.hpp\"\n\n")
string(APPEND markup_source "const char* const PageMarkup = R\"${delimiter}(" "${markup}"
       ")${delimiter}\";\n")
set(assets_source "// Made at build time from the page's scripts, steps/page.css and the engine.\n")
string(APPEND assets_source "#include \"steps/page_assets.hpp\"\n\n")
string(APPEND assets_source "const char* const PageScript = R\"${delimiter}(" "${script}"
       ")${delimiter}\";\n\n")
string(APPEND assets_source "const char* const PageStyle = R\"${delimiter}(" "${style}"
       ")${delimiter}\";\n\n")
string(APPEND assets_source "const char* const PageEngine = R\"${delimiter}(" "${engine}"
       ")${delimiter}\";\n")
if(MARKUP_OUTPUT)
  write_if_changed("${MARKUP_OUTPUT}" markup_source)
endif()
if(OUTPUT)
  write_if_changed("${OUTPUT}" assets_source)
endif()
