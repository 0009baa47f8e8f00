#!/usr/bin/env bash
# Times the per-frame engine against the plain reference and against VTK's
# flying edges (contouring the same field with normals, one thread), all in
# one run with interleaved repetitions, at GridSize 5 to 50; prints the
# medians, engine/VTK, engine/reference, the floor pieces and engine/floor,
# each phase's share, and the Windows build's engine under Wine against the
# Linux build's, with the same engine as 32-bit Linux code between them. VTK
# is timed at its best, with glibc's malloc tuned so that its output arrays
# are not mapped afresh on every update, and once more with the default
# malloc. The engine's kernel sets (sse2, avx, avx512: each the processor
# runs) are timed in the same run against one another, VTK and the
# reference, and phase by phase in alternating rounds of engine_timing; a
# set the processor lacks is reported as not run. Draws
# docs/engine-bench.png from the same runs. Extra arguments go to the
# benchmark (e.g. --benchmark_repetitions=15).
#
#   scripts/bench-engine.sh [--kernels SET] [--benchmark_NAME=VALUE...]
#
#   --kernels SET  the kernel set of the engine's figures and plot: sse2,
#                  avx, avx512 or best (the default: the widest the
#                  processor runs); the 32-bit builds have no avx512 and
#                  take best for it
#   BENCH_CPU      a processor number: every timed program runs on it alone
#                  (taskset), steadier on a shared machine
set -euo pipefail
source "$(dirname "$0")/lib/args.sh"
KERNELS=best
BENCH_ARGS=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) args_usage; exit 0 ;;
    --kernels) args_need "$1" $# "${2-}"; KERNELS="$2"; shift ;;
    --benchmark_*=*) BENCH_ARGS+=("$1") ;;
    --benchmark_*) args_fail "$1 needs a value: $1=VALUE" ;;
    *) args_fail "unknown option: $1" ;;
  esac
  shift
done
args_kernel_set "$KERNELS"
PIN=()
if [ -n "${BENCH_CPU-}" ]; then PIN=(taskset -c "$BENCH_CPU"); fi
cd "$(dirname "$0")/.."

# The VTK peer and the plot are the benchmarks' own needs, not the tests'.
scripts/install-deps.sh --bench

cmake --preset bench >/dev/null
cmake --build --preset bench --target engine_bench engine_timing -- -j8
cmake --preset cross >/dev/null
cmake --build --preset cross --target engine_timing -- -j8
cmake --preset bench32 >/dev/null
cmake --build --preset bench32 --target engine_timing -- -j8

# VTK at its best: large blocks stay in the heap instead of being mapped
# and unmapped on every update. Our engine allocates nothing per frame.
TUNED=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=1073741824
DATA=build/bench/engine-bench.dat
DEFAULT_DATA=build/bench/engine-bench-default-malloc.dat
echo "With GLIBC_TUNABLES=$TUNED (VTK at its best):"
GLIBC_TUNABLES=$TUNED "${PIN[@]}" build/bench/bin/engine_bench --kernels="$KERNELS" --benchmark_repetitions=9 \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 --plot-data="$DATA" "${BENCH_ARGS[@]}"
echo
echo "With glibc's default malloc (the engine and VTK only):"
"${PIN[@]}" build/bench/bin/engine_bench --kernels="$KERNELS" --benchmark_filter='^(Engine|Vtk)/' \
  --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
  --plot-data="$DEFAULT_DATA" "${BENCH_ARGS[@]}" 2>&1 | sed -n '/^Medians/,$p'

# The same engine and reference, built for Windows and run under Wine, built
# as 32-bit Linux code (the Windows build's instruction set and calling
# conventions without Wine), and natively, taking turns five times; each run
# gives the engine's time and its ratio to the reference of the same run, and
# the medians are compared.
# Each kernel set the processor runs, phase by phase, the sets taking turns
# five times; against AVX (or, without it, SSE2).
echo
echo "Each kernel set, phase by phase (engine_timing, medians of 5 alternating runs, [lowest-highest run]):"
SETS=build/bench/engine-timing-kernels.txt
: >"$SETS"
for RUN in 1 2 3 4 5; do
  for SET in sse2 avx avx512; do
    CODE=0
    "${PIN[@]}" build/bench/bin/engine_timing 15 --kernels="$SET" >"$SETS.run" || CODE=$?
    case "$CODE" in
      0) sed "s/^/$SET /" "$SETS.run" >>"$SETS" ;;
      3) if [ "$RUN" = 1 ]; then echo "  $(head -n 1 "$SETS.run")"; fi ;;
      *) echo "engine_timing --kernels=$SET failed ($CODE)" >&2; exit 1 ;;
    esac
  done
done
rm -f "$SETS.run"
BASE=avx
grep -q '^avx size' "$SETS" || BASE=sse2
awk -v base="$BASE" -v heading="set/$BASE" -f scripts/lib/wasm_native.awk "$SETS"

# The 32-bit builds have no AVX-512 kernels: their comparison takes the
# widest they have, and so does the native build beside them.
W32_KERNELS="$KERNELS"
[ "$W32_KERNELS" = avx512 ] && W32_KERNELS=best
echo
echo "Windows build under Wine, 32-bit Linux build and the Linux build (engine_timing --kernels=$W32_KERNELS, medians of 5 runs each):"
TIMINGS=build/bench/engine-timing.txt
: >"$TIMINGS"
for RUN in 1 2 3 4 5; do
  "${PIN[@]}" build/cross/wine-run.sh build/cross/bin/engine_timing.exe 15 --kernels="$W32_KERNELS" | tr -d '\r' |
    sed 's/^/wine /' >>"$TIMINGS"
  "${PIN[@]}" build/bench32/bin/engine_timing 15 --kernels="$W32_KERNELS" | sed 's/^/linux32 /' >>"$TIMINGS"
  "${PIN[@]}" build/bench/bin/engine_timing 15 --kernels="$W32_KERNELS" | sed 's/^/native /' >>"$TIMINGS"
done
for SIZE in 25 50; do
  awk -v s="$SIZE" '
    function median(v, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    $2 == "size" && $3 == s && $4 == "engine_us" { n[$1]++; t[$1, n[$1]] = $5; r[$1, n[$1]] = $9 }
    $2 == "size" && $3 == s && $4 == "phases_us" { m[$1]++; f[$1, m[$1]] = $6; g[$1, m[$1]] = $8; p[$1, m[$1]] = $10 }
    END {
      for (b in n) {
        for (i = 1; i <= n[b]; i++) { tv[i] = t[b, i]; rv[i] = r[b, i] }
        T[b] = median(tv, n[b]); R[b] = median(rv, n[b])
        for (i = 1; i <= m[b]; i++) { fv[i] = f[b, i]; gv[i] = g[b, i]; pv[i] = p[b, i] }
        F[b] = median(fv, m[b]); G[b] = median(gv, m[b]); P[b] = median(pv, m[b])
      }
      printf "GridSize %s: engine %.0f us under Wine, %.0f us as 32-bit Linux code, %.0f us native\n", s, T["wine"], T["linux32"], T["native"]
      printf "  Wine/native = %.3f, of which 32-bit Linux/native = %.3f and Wine/32-bit Linux = %.3f\n",
        T["wine"] / T["native"], T["linux32"] / T["native"], T["wine"] / T["linux32"]
      printf "  engine/reference %.3f under Wine, %.3f as 32-bit Linux code, %.3f native\n", R["wine"], R["linux32"], R["native"]
      printf "  phases, Wine/native: field %.2f, store %.2f, polygonize %.2f; 32-bit Linux/native: field %.2f, store %.2f, polygonize %.2f\n",
        F["wine"] / F["native"], G["wine"] / G["native"], P["wine"] / P["native"],
        F["linux32"] / F["native"], G["linux32"] / G["native"], P["linux32"] / P["native"]
    }' "$TIMINGS"
done

mkdir -p docs
gnuplot <<EOF
set terminal pngcairo size 900,560 font "DejaVu Sans,11" noenhanced
set output "docs/engine-bench.png"
set title "Per-frame engine time against GridSize (median of interleaved repetitions, one thread)"
set xlabel "GridSize"
set ylabel "time per frame (microseconds)"
set logscale y
set key top left
set grid
set xrange [4:51]
plot "$DATA" using 1:3 with linespoints lw 2 pt 7 title "plain reference (field, normals, polygonizer)", \
     "$DEFAULT_DATA" using 1:4 with linespoints lw 2 pt 4 dt 2 title "VTK vtkFlyingEdges3D, default malloc (contour + normals only)", \
     "$DATA" using 1:4 with linespoints lw 2 pt 5 title "VTK vtkFlyingEdges3D, malloc tuned (contour + normals only)", \
     "$DATA" using 1:2 with linespoints lw 2 pt 9 title "Glimmerax engine (field, normals, polygonizer)"
EOF
echo "Plot: docs/engine-bench.png"
