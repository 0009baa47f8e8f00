#!/usr/bin/env bash
# Times the per-frame engine against the plain reference and against VTK's
# flying edges (contouring the same field with normals, one thread), all in
# one run with interleaved repetitions, at GridSize 5 to 50; prints the
# medians and the two ratios at 25 and 50, each engine phase's share, and
# the Windows build's engine under Wine against the Linux build's. Draws
# docs/engine-bench.png from the same run.
# Extra arguments go to the benchmark (e.g. --benchmark_repetitions=15).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The VTK peer and the plot are this script's own needs, not the tests'.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
MISSING=()
for PACKAGE in libvtk9-dev gnuplot-nox; do
  if ! dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q "install ok installed"; then
    MISSING+=("$PACKAGE")
  fi
done
if [ "${#MISSING[@]}" -ne 0 ]; then
  echo "Installing: ${MISSING[*]}"
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${MISSING[@]}"
fi

cmake --preset bench >/dev/null
cmake --build --preset bench --target engine_bench engine_timing -- -j8
cmake --preset cross >/dev/null
cmake --build --preset cross --target engine_timing -- -j8

DATA=build/bench/engine-bench.dat
build/bench/bin/engine_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 --plot-data="$DATA" "$@"

# The same engine and reference, built for Windows and run under Wine, then
# natively, one after the other; each line is the engine's time and its
# ratio to the reference of the same run.
echo
echo "Windows build under Wine against the Linux build (engine_timing, medians):"
WINE_OUT="$(build/cross/wine-run.sh build/cross/bin/engine_timing.exe 15 | tr -d '\r')"
NATIVE_OUT="$(build/bench/bin/engine_timing 15)"
for SIZE in 25 50; do
  W="$(echo "$WINE_OUT" | awk -v s="$SIZE" '$1 == "size" && $2 == s')"
  N="$(echo "$NATIVE_OUT" | awk -v s="$SIZE" '$1 == "size" && $2 == s')"
  awk -v s="$SIZE" -v w="$W" -v n="$N" 'BEGIN {
    split(w, a, " "); split(n, b, " ");
    printf "GridSize %s: engine %.0f us under Wine, %.0f us native: Wine/native = %.3f; engine/reference %.3f under Wine, %.3f native\n",
      s, a[4], b[4], a[4] / b[4], a[8], b[8] }'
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
     "$DATA" using 1:4 with linespoints lw 2 pt 5 title "VTK vtkFlyingEdges3D (contour + normals only)", \
     "$DATA" using 1:2 with linespoints lw 2 pt 9 title "Glimmerax engine (field, normals, polygonizer)"
EOF
echo "Plot: docs/engine-bench.png"
