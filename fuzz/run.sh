#!/usr/bin/env bash
# Builds the fuzzer with clang (AddressSanitizer and UndefinedBehaviorSanitizer,
# every library instrumented for coverage, not only the target)
# and runs it from the example networks for SECONDS seconds.
#   fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAXFLOW_FUZZER=ON \
  -DMAXFLOW_TESTS=OFF -DMAXFLOW_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  >/dev/null
cmake --build "$build" -j2 --target maxflow_fuzz

corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
cp examples/*.txt examples/*.max fuzz/seeds/*.max "$corpus/" 2>/dev/null || true
"$build/fuzz/maxflow_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
  -dict=fuzz/network.dict -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus"
