# shellcheck shell=bash
# The benchmark scripts' figures and rows, sourced by them: medians of the rounds' columns,
# kilobytes as megabytes, ratios, and one row of the table run.sh prints.

# The median of one column ($1) of the rounds' lines (the rest of the arguments).
median() {
  local column=$1; shift
  printf '%s\n' "$@" | awk -v c="$column" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
row() {  # name ours unit reference ref_unit target
  if [ "$4" = - ]; then
    printf '%-52s %7s %s %10s %8s %8s\n' "$1" "$2" "$3" - - "$6"
  else
    printf '%-52s %7s %s %7s %s %8s %8s\n' "$1" "$2" "$3" "$4" "$5" "$(ratio "$2" "$4")" "$6"
  fi
}
