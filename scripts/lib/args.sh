# Argument handling the scripts share: the usage is the script's opening
# comment, a wrong argument gets one line naming it and exit code 2, and a
# relative path means the caller's folder. Meant to be sourced (bash) before
# the script changes folder.
#
#   args_usage          prints the opening comment (after the #! line) without its '# '
#   args_fail TEXT      "SCRIPT: TEXT (see --help)" on stderr, exit 2
#   args_need OPTION COUNT [VALUE]
#                       fails unless the option has a value: COUNT is what
#                       remains of the arguments, the option included
#   args_path PATH      PATH from the caller's folder, made absolute
#   args_benchmark_only ARGS...
#                       for the benchmark scripts: --help, or Google Benchmark's
#                       own --benchmark_NAME=VALUE flags, nothing else
#   args_kernel_set SET fails unless SET names an engine kernel set
#                       (sse2, avx, avx512 or best)

ARGS_CALLER_DIR="$(pwd)"
ARGS_SCRIPT="$0"

args_usage() {
  awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$ARGS_SCRIPT"
}

args_fail() {
  echo "$(basename "$ARGS_SCRIPT"): $* (see --help)" >&2
  exit 2
}

args_need() {
  local option="$1" count="$2" value="${3-}"
  if [ "$count" -lt 2 ] || [[ "$value" == --* ]]; then args_fail "$option needs a value"; fi
}

args_path() {
  case "$1" in
    /*) echo "$1" ;;
    *) echo "$ARGS_CALLER_DIR/$1" ;;
  esac
}

args_benchmark_only() {
  local arg
  for arg in "$@"; do
    case "$arg" in
      -h | --help) args_usage; exit 0 ;;
      --benchmark_*=*) ;;
      --benchmark_*) args_fail "$arg needs a value: $arg=VALUE" ;;
      *) args_fail "unknown option: $arg" ;;
    esac
  done
}

args_kernel_set() {
  case "$1" in
    sse2 | avx | avx512 | best) ;;
    *) args_fail "--kernels: no kernel set named $1 (sse2, avx, avx512 or best)" ;;
  esac
}
