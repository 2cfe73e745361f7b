# What the program's command-line tests share: the program and the shipped content from the
# arguments, a scratch folder removed at exit, and a failure count. Sourced, not run.
game="$1"
shipped="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
