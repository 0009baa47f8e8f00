#!/usr/bin/env bash
# bench-web.sh's table from a small set of engine_timing lines: the medians
# and each run's ratio taken from the total lines and the phase lines alike,
# never the one kind's words as the other's numbers.
#   wasm_native_test.sh AWK_PROGRAM
set -euo pipefail
AWK_PROGRAM="$1"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/glimmerax-wasm-native.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# Three alternating runs of two builds at two sizes, the phases line after
# each total line as engine_timing prints them; node-simd's GridSize 25
# ratios are 1.30, 1.50 and 1.20 in total (median of times: 130 / 100).
cat >"$WORK/timings.txt" <<'LINES'
node-simd kernels wasm-simd best sse2
node-simd size 25 engine_us 130.0 reference_us 400.0 engine/reference 0.3250
node-simd size 25 phases_us field 60.0 store 20.0 polygonize 50.0
node-simd size 50 engine_us 900.0 reference_us 3000.0 engine/reference 0.3000
node-simd size 50 phases_us field 400.0 store 100.0 polygonize 400.0
node-simd sink 0123456789abcdef
native kernels avx best avx
native size 25 engine_us 100.0 reference_us 300.0 engine/reference 0.3333
native size 25 phases_us field 40.0 store 20.0 polygonize 40.0
native size 50 engine_us 600.0 reference_us 2000.0 engine/reference 0.3000
native size 50 phases_us field 200.0 store 100.0 polygonize 300.0
native sink 0123456789abcdef
node-simd kernels wasm-simd best sse2
node-simd size 25 engine_us 165.0 reference_us 400.0 engine/reference 0.4125
node-simd size 25 phases_us field 66.0 store 22.0 polygonize 77.0
node-simd size 50 engine_us 960.0 reference_us 3000.0 engine/reference 0.3200
node-simd size 50 phases_us field 440.0 store 120.0 polygonize 400.0
native kernels avx best avx
native size 25 engine_us 110.0 reference_us 300.0 engine/reference 0.3667
native size 25 phases_us field 44.0 store 22.0 polygonize 44.0
native size 50 engine_us 640.0 reference_us 2000.0 engine/reference 0.3200
native size 50 phases_us field 220.0 store 100.0 polygonize 320.0
node-simd size 25 engine_us 108.0 reference_us 400.0 engine/reference 0.2700
node-simd size 25 phases_us field 50.0 store 18.0 polygonize 40.0
node-simd size 50 engine_us 1000.0 reference_us 3000.0 engine/reference 0.3333
node-simd size 50 phases_us field 480.0 store 110.0 polygonize 410.0
native size 25 engine_us 90.0 reference_us 300.0 engine/reference 0.3000
native size 25 phases_us field 36.0 store 18.0 polygonize 36.0
native size 50 engine_us 620.0 reference_us 2000.0 engine/reference 0.3100
native size 50 phases_us field 210.0 store 100.0 polygonize 310.0
chromium-portable size 25 engine_us 250.0 reference_us 500.0 engine/reference 0.5000
chromium-portable size 25 phases_us field 150.0 store 40.0 polygonize 60.0
LINES

awk -f "$AWK_PROGRAM" "$WORK/timings.txt" >"$WORK/table.txt"
Failed=0
# Each case: the row's start, then the cells it must hold.
while IFS='|' read -r Row Wanted; do
  Line="$(grep -F -- "$Row" "$WORK/table.txt" | head -n 1 || true)"
  Got="$(echo "$Line" | sed "s/^ *[^ ]* *//; s/ *$//" | tr -s ' ')"
  if [ "$Got" != "$Wanted" ]; then
    echo "FAIL: $Row: got '$Got', want '$Wanted'" >&2
    Failed=1
  fi
done <<'CASES'
  native (medians)|(medians) 100.0 us 40.0 us 20.0 us 40.0 us
  node-simd|1.30 [1.20-1.50] 1.50 [1.39-1.50] 1.00 [1.00-1.00] 1.25 [1.11-1.75]
  chromium-portable|2.50 [2.50-2.50] 3.75 [3.75-3.75] 2.00 [2.00-2.00] 1.50 [1.50-1.50]
CASES
grep -q '^GridSize 25: wasm/native' "$WORK/table.txt" || { echo "FAIL: no GridSize 25 heading" >&2; Failed=1; }
# GridSize 50's rows, after its heading.
Fifty="$(sed -n '/^GridSize 50/,$p' "$WORK/table.txt")"
grep -q 'node-simd *1.55 \[1.50-1.61\] *2.10 \[2.00-2.29\] *1.10 \[1.00-1.20\] *1.29 \[1.25-1.33\]' <<<"$Fifty" ||
  { echo "FAIL: GridSize 50's node-simd row: $(grep node-simd <<<"$Fifty")" >&2; Failed=1; }
grep -q 'chromium-portable *- ' <<<"$Fifty" ||
  { echo "FAIL: a build without GridSize 50 lines gets dashes: $(grep chromium <<<"$Fifty")" >&2; Failed=1; }
# Another build as the reference, under its own heading: native against
# node-simd at 25 is 100 / 130 in total, runs 0.67 to 0.83.
Based="$(awk -v base=node-simd -v heading=against-simd -f "$AWK_PROGRAM" "$WORK/timings.txt")"
grep -q '^GridSize 25: against-simd' <<<"$Based" || { echo "FAIL: no heading of its own: $Based" >&2; Failed=1; }
grep -q 'node-simd (medians) *130.0 us' <<<"$Based" || { echo "FAIL: the base's medians: $Based" >&2; Failed=1; }
grep -q '^  native *0.77 \[0.67-0.83\]' <<<"$Based" || { echo "FAIL: native against the base: $Based" >&2; Failed=1; }
# No native lines: no table to make, and a failure said so.
if grep -v '^native' "$WORK/timings.txt" | awk -f "$AWK_PROGRAM" >/dev/null 2>&1; then
  echo "FAIL: a table without native lines passed" >&2
  Failed=1
fi
[ "$Failed" = 0 ] || { cat "$WORK/table.txt" >&2; exit 1; }
echo "the wasm/native table holds its medians and spreads"
