# The WebAssembly builds' engine time against the native build's, from
# engine_timing's lines, each prefixed with the build that printed it:
#   BUILD size N engine_us E reference_us R engine/reference Q
#   BUILD size N phases_us field F store S polygonize P
# BUILD "native" is the reference; every other build (node-simd,
# chromium-portable, ...) gets a row per grid size: its medians divided by
# native's, in total and per phase, and in brackets the lowest and highest
# ratio of single runs, the k-th run of a build against native's k-th (the
# runs take turns, so each pair ran under the same load).
#
#   awk -f wasm_native.awk TIMINGS
#
# -v base=BUILD takes another build as the reference (bench-engine.sh's
# kernel sets against AVX), and -v heading=TEXT names the ratio in the
# headings ("wasm/native" by default).

BEGIN {
  if (base == "") base = "native"
  if (heading == "") heading = "wasm/native"
}

function median(v, n,   i, j, t, w) {
  for (i = 1; i <= n; i++) w[i] = v[i]
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (w[j] < w[i]) { t = w[i]; w[i] = w[j]; w[j] = t }
  return n % 2 ? w[(n + 1) / 2] : (w[n / 2] + w[n / 2 + 1]) / 2
}

# Only each kind's own lines: a phases line has words where a total line
# has numbers, and the other way round.
$2 == "size" && $4 == "engine_us" { k = $1 SUBSEP $3 SUBSEP "total"; v[k, ++n[k]] = $5 + 0; builds[$1] = 1; sizes[$3] = 1 }
$2 == "size" && $4 == "phases_us" && $5 == "field" && $7 == "store" && $9 == "polygonize" {
  k = $1 SUBSEP $3; v[k SUBSEP "field", ++n[k SUBSEP "field"]] = $6 + 0
  v[k SUBSEP "store", ++n[k SUBSEP "store"]] = $8 + 0
  v[k SUBSEP "polygonize", ++n[k SUBSEP "polygonize"]] = $10 + 0
}

# "ratio [low-high]" of build b against native for one size and part.
function cell(b, s, part,   kb, kn, m, i, r, low, high, wv, nv) {
  kb = b SUBSEP s SUBSEP part; kn = base SUBSEP s SUBSEP part
  if (!n[kb] || !n[kn]) return sprintf("%-18s", "-")
  for (i = 1; i <= n[kb]; i++) wv[i] = v[kb, i]
  for (i = 1; i <= n[kn]; i++) nv[i] = v[kn, i]
  m = n[kb] < n[kn] ? n[kb] : n[kn]
  for (i = 1; i <= m; i++) {
    r = nv[i] > 0 ? wv[i] / nv[i] : 0
    if (i == 1 || r < low) low = r
    if (i == 1 || r > high) high = r
  }
  return sprintf("%-18s", sprintf("%.2f [%.2f-%.2f]", median(wv, n[kb]) / median(nv, n[kn]), low, high))
}

function micros(b, s, part,   k, i, x) {
  k = b SUBSEP s SUBSEP part
  if (!n[k]) return sprintf("%-18s", "-")
  for (i = 1; i <= n[k]; i++) x[i] = v[k, i]
  return sprintf("%-18s", sprintf("%.1f us", median(x, n[k])))
}

END {
  if (!(base in builds)) { print "wasm_native.awk: no " base " lines" > "/dev/stderr"; exit 1 }
  count = 0
  for (b in builds) if (b != base) order[++count] = b
  for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (order[j] < order[i]) { t = order[i]; order[i] = order[j]; order[j] = t }
  sc = 0
  for (s in sizes) size[++sc] = s + 0
  for (i = 1; i <= sc; i++) for (j = i + 1; j <= sc; j++) if (size[j] < size[i]) { t = size[i]; size[i] = size[j]; size[j] = t }
  for (z = 1; z <= sc; z++) {
    s = size[z]
    printf "%-32s %-18s%-18s%-18s%s\n", sprintf("GridSize %d: %s", s, heading), "total", "field", "store", "polygonize"
    printf "  %-30s %s%s%s%s\n", base " (medians)", micros(base, s, "total"), micros(base, s, "field"),
      micros(base, s, "store"), micros(base, s, "polygonize")
    for (i = 1; i <= count; i++) {
      b = order[i]
      printf "  %-30s %s%s%s%s\n", b, cell(b, s, "total"), cell(b, s, "field"), cell(b, s, "store"), cell(b, s, "polygonize")
    }
  }
}
