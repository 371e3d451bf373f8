# The engine of the step-by-step page: the program's readers, searches,
# trace, step recorder and own layout built to WebAssembly by Debian's
# clang 14 with its WASI C and C++ libraries, made smaller by Binaryen's
# wasm-opt, and carried in every page in base64. Without that toolchain
# the pages carry no engine, and play the run they hold.
#
# Its sources, which the tests hold to the engine's rules too, built or not.
set(maxflow_engine_sources
  engine/engine.cpp network/network_input.cpp network/network.cpp network/chunk_scanner.cpp
  network/token_index.cpp processor/builds.cpp processor/features.cpp network/token_reader.cpp
  network/quick_records.cpp network/record_store.cpp network/reader.cpp
  network/dimacs_reader.cpp network/record_batch.cpp network/oddities.cpp flow/search.cpp
  flow/search_state.cpp flow/table_pass.cpp flow/list_search.cpp flow/augment.cpp
  network/network_value.cpp flow/algorithms.cpp flow/residual_graph.cpp flow/path_run.cpp
  flow/shortest_paths.cpp flow/depth_first.cpp flow/capacity_scaling.cpp flow/dinic.cpp
  flow/push_relabel.cpp flow/run.cpp flow/run_trace.cpp
  trace/trace.cpp report/comparison.cpp report/json.cpp report/minimum_cut.cpp report/reports.cpp console/console.cpp
  steps/sha256.cpp steps/page_layout.cpp steps/steps_page.cpp practice/practice_network.cpp)
option(MAXFLOW_ENGINE "Build the page's engine to WebAssembly where the toolchain is" ON)
set(maxflow_engine_base64 "")
if(NOT MAXFLOW_ENGINE)
  return()
endif()
find_program(MAXFLOW_WASM_CXX NAMES clang++-14)
find_program(MAXFLOW_WASM_OPT NAMES wasm-opt)
find_file(MAXFLOW_WASI_LIBCXX libc++.a PATHS /usr/lib/wasm32-wasi NO_DEFAULT_PATH)
if(NOT MAXFLOW_WASM_CXX OR NOT MAXFLOW_WASM_OPT OR NOT MAXFLOW_WASI_LIBCXX)
  message(STATUS "The page's engine is not built, and pages carry none: it needs clang++-14, "
                 "wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32 and binaryen "
                 "(.ci/install-deps installs them)")
  return()
endif()


set(maxflow_engine_dir ${CMAKE_CURRENT_BINARY_DIR}/engine)
# The module has the portable kernels and the table search's pass in
# WebAssembly's 128-bit vectors, which every browser has had since 2023 (a
# browser without them plays the run its page holds, as one without
# WebAssembly). C++ exceptions are compiled as calls (engine/engine.cpp
# says why); the code is optimized for size.
set(maxflow_engine_flags --target=wasm32-wasi -std=c++20 -Oz -msimd128 -fexceptions
    -DMAXFLOW_PORTABLE_ONLY
    -DMAXFLOW_VERSION="${PROJECT_VERSION}" -I${CMAKE_CURRENT_SOURCE_DIR}
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
if(MAXFLOW_WERROR)
  list(APPEND maxflow_engine_flags -Werror)
endif()
set(maxflow_engine_objects "")
list(TRANSFORM maxflow_engine_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
foreach(source IN LISTS maxflow_engine_sources)
  get_filename_component(name ${source} NAME_WE)
  set(object ${maxflow_engine_dir}/${name}.o)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${maxflow_engine_dir}
    COMMAND ${MAXFLOW_WASM_CXX} ${maxflow_engine_flags} -MD -MF ${object}.d -MT ${object} -c ${source}
            -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Compiling ${name} for the page's engine"
    VERBATIM)
  list(APPEND maxflow_engine_objects ${object})
endforeach()
add_custom_command(
  OUTPUT ${maxflow_engine_dir}/maxflow.wasm ${maxflow_engine_dir}/maxflow.wasm.b64
  COMMAND ${MAXFLOW_WASM_CXX} --target=wasm32-wasi -mexec-model=reactor -Wl,--gc-sections
          -Wl,--strip-all -Wl,-z,stack-size=1048576 ${maxflow_engine_objects}
          -o ${maxflow_engine_dir}/maxflow.linked.wasm
  COMMAND ${MAXFLOW_WASM_OPT} -Oz --enable-simd ${maxflow_engine_dir}/maxflow.linked.wasm
          -o ${maxflow_engine_dir}/maxflow.wasm
  COMMAND base64 -w 0 ${maxflow_engine_dir}/maxflow.wasm > ${maxflow_engine_dir}/maxflow.wasm.b64
  DEPENDS ${maxflow_engine_objects}
  COMMENT "Linking the page's engine"
  VERBATIM)
set(maxflow_engine_base64 ${maxflow_engine_dir}/maxflow.wasm.b64)
