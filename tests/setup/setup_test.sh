#!/usr/bin/env bash
# scripts/setup on machines in several states, with stand-ins of dpkg-query, dpkg, apt-get and
# id first on PATH. The stand-ins answer from files of a per-case folder: every package asked
# about is installed unless it is named in "missing" (dpkg knows nothing of it) or in "removed"
# (dpkg lists it, but as removed with its configuration files kept, or half installed); apt-get
# records each call in "apt.log" and "installs" by striking the packages from both; dpkg records
# an added architecture.
# The script runs as a copy beside a stand-in setup-i386 that records that it was started.
# No Wine, no root, no network: it touches nothing outside its temporary folder.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

make_standins() {
  local d=$1
  mkdir -p "$d/bin" "$d/scripts"
  cp "$root/scripts/setup" "$d/scripts/setup"
  cat >"$d/scripts/setup-i386" <<'S'
#!/usr/bin/env bash
echo started >>"$STANDIN/setup-i386.log"
S
  cat >"$d/bin/dpkg-query" <<'S'
#!/usr/bin/env bash
# dpkg-query -W [-f=FORMAT | -f FORMAT | --showformat=FORMAT] PKG...: like dpkg, it fills in
# ${binary:Package} (with ":i386" for a package of the foreign architecture), ${Package} and
# ${Status}, leaves other fields empty, and uses its own format when none is given.
case $(cat "$STANDIN/dpkg-query.mode") in
  broken) echo "dpkg-query: error: parsing file '/var/lib/dpkg/status': unexpected end" >&2; exit 2 ;;
  absent) echo "dpkg-query: command not found" >&2; exit 127 ;;
esac
fmt='${binary:Package}\t${Version}\n' names=()
while [ $# -gt 0 ]; do
  case $1 in
    -W|--show) ;;
    -f|--showformat) fmt=$2; shift ;;
    -f=*|--showformat=*) fmt=${1#*=} ;;
    -*) echo "dpkg-query: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done
printf '%s\n' "${names[@]}" | awk -v list="$STANDIN/missing" -v gone="$STANDIN/removed" -v fmt="$fmt" '
  BEGIN { while ((getline p < list) > 0) missing[p] = 1
          while ((getline p < gone) > 0) { split(p, f, " "); removed[f[1]] = f[2] }
          st["half"] = "install ok half-configured"; st["removed"] = "deinstall ok config-files"
          st["held"] = "hold ok installed"; st["leaving"] = "deinstall ok installed"
          st["purged"] = "unknown ok not-installed"; st["forgotten"] = "deinstall ok not-installed" }
  function show(name, status,   out, pkg) {
    pkg = name; sub(/:.*/, "", pkg)
    out = fmt
    gsub(/\$\{binary:Package\}/, name, out); gsub(/\$\{Package\}/, pkg, out)
    gsub(/\$\{Status\}/, status, out); gsub(/\$\{[^}]*\}/, "", out)
    gsub(/\\n/, "\n", out); gsub(/\\t/, "\t", out)
    printf "%s", out
  }
  $1 in missing { print "dpkg-query: no packages found matching " $1 > "/dev/stderr"; rc = 1; next }
  $1 in removed { show($1, st[removed[$1]]); next }
  { show($1, "install ok installed") }
  END { exit rc }'
S
  cat >"$d/bin/apt-get" <<'S'
#!/usr/bin/env bash
echo "$*" >>"$STANDIN/apt.log"
[ "$(cat "$STANDIN/apt.mode")" = fails ] && [ "$1" = install ] && exit 100
if [ "$1" = install ] && [ "$(cat "$STANDIN/apt.mode")" != holds ]; then
  for f in missing removed; do
    printf '%s\n' "$@" | awk 'NR == FNR { asked[$1] = 1; next } !($1 in asked)' - "$STANDIN/$f" \
      >"$STANDIN/$f.new"
    mv "$STANDIN/$f.new" "$STANDIN/$f"
  done
fi
exit 0
S
  cat >"$d/bin/dpkg" <<'S'
#!/usr/bin/env bash
case $1 in
  --print-foreign-architectures) cat "$STANDIN/arch" ;;
  --add-architecture) echo "$2" >>"$STANDIN/arch"; echo "add-architecture $2" >>"$STANDIN/apt.log" ;;
  *) exit 2 ;;
esac
S
  cat >"$d/bin/id" <<'S'
#!/usr/bin/env bash
[ "$1" = -u ] && { cat "$STANDIN/uid"; exit 0; }
exit 2
S
  chmod +x "$d/bin/"* "$d/scripts/"*
}

. "$root/tests/setup/checks.sh"

# One case a line:
#   name | uid | missing packages (a name followed by ":removed", ":half", ":held", ":leaving",
#   ":purged" or ":forgotten" is listed by dpkg as removed with its configuration kept, half
#   configured, installed and held, installed and marked for removal, known but not installed
#   ("unknown ok not-installed"), or removed and purged ("deinstall ok not-installed")) | dpkg-query |
#   apt-get | foreign architectures | status (0 or fail) | apt-get and dpkg calls (";" between) |
#   setup-i386 started | stderr pattern | stdout pattern (a pattern "-" means: nothing at all)
cases=(
"one missing, root|0|unicode-data|works|works|i386|0|update -qq;install -y -qq --no-install-recommends unicode-data|yes|-|^setup: installing unicode-data$"
"two missing, no i386 yet|0|wine32:i386 ccache|works|works||0|add-architecture i386;update -qq;install -y -qq --no-install-recommends wine32:i386 ccache|yes|-|^setup: adding the i386 architecture$"
"nothing missing, root|0||works|works|i386|0||yes|-|-"
"held and marked for removal count as installed|0|socat:held unicode-data:leaving|works|works|i386|0||yes|-|-"
"known to dpkg but not installed, and purged|0|wine32:i386:purged socat:forgotten|works|works|i386|0|update -qq;install -y -qq --no-install-recommends wine32:i386 socat|yes|-|^setup: installing wine32:i386 socat$"
"removed, configuration kept, and half configured|0|socat:removed unicode-data:half|works|works|i386|0|update -qq;install -y -qq --no-install-recommends socat unicode-data|yes|-|^setup: installing socat unicode-data$"
"nothing missing, not root|1000||works|works|i386|0||yes|-|-"
"one missing, not root|1000|xvfb|works|works|i386|fail||no|^setup: missing packages: xvfb$|-"
"dpkg-query broken|0||broken|works|i386|fail||no|^setup: dpkg-query failed \(status 2\); cannot tell which packages are installed$|-"
"dpkg-query absent|1000|xvfb|absent|works|i386|fail||no|^setup: dpkg-query failed \(status 127\)|-"
"apt-get install fails|0|socat|works|fails|i386|fail|update -qq;install -y -qq --no-install-recommends socat|no|^setup: apt-get install failed for: socat$|^setup: installing socat$"
"apt-get holds a package back|0|socat|works|holds|i386|fail|update -qq;install -y -qq --no-install-recommends socat|no|^setup: still not installed after apt-get install: socat$|^setup: installing socat$"
)

n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name uid missing dq apt arch want_rc want_calls want_i386 want_err want_out <<<"$c"
  n=$((n + 1))
  d=$work/case$n
  make_standins "$d"
  states='removed\|half\|held\|leaving\|purged\|forgotten'
  tr ' ' '\n' <<<"$missing" | sed '/^$/d' | grep -v ":\($states\)\$" >"$d/missing"
  tr ' ' '\n' <<<"$missing" | sed -n "s/:\($states\)\$/ \1/p" >"$d/removed"
  echo "$dq" >"$d/dpkg-query.mode"
  echo "$apt" >"$d/apt.mode"
  echo "$uid" >"$d/uid"
  tr ' ' '\n' <<<"$arch" | sed '/^$/d' >"$d/arch"
  : >"$d/apt.log"
  STANDIN=$d PATH=$d/bin:$PATH "$d/scripts/setup" >"$d/out" 2>"$d/err" </dev/null
  rc=$?
  out=$(cat "$d/out") err=$(cat "$d/err")
  if [ "$want_rc" = 0 ]; then
    check "$name" "exit status" 0 "$rc"
  elif [ "$rc" -eq 0 ]; then
    check "$name" "exit status" "not 0" "$rc"
  fi
  check "$name" "apt-get and dpkg calls" "$want_calls" "$(paste -sd';' "$d/apt.log")"
  started=no
  [ -s "$d/setup-i386.log" ] && started=yes
  check "$name" "setup-i386 started" "$want_i386" "$started"
  check_output "$name" "standard error" "$want_err" "$err"
  check_output "$name" "standard output" "$want_out" "$out"
  # A failure always says why on standard error; a non-root user is told the command.
  [ "$rc" -ne 0 ] && check_match "$name" "a reason on standard error" '^setup: ' "$err"
  if [ "$uid" != 0 ] && [ -n "$missing" ] && [ "$dq" = works ]; then
    check_match "$name" "the command for root" "^  sudo $d/scripts/setup$" "$err"
  fi
  echo "case $n: $name: status $rc, calls: $(paste -sd';' "$d/apt.log")"
done

# A machine the installation completed: the next run (scripts/build runs setup again) asks
# apt-get nothing more.
d=$work/case1
: >"$d/apt.log"
STANDIN=$d PATH=$d/bin:$PATH "$d/scripts/setup" >"$d/out" 2>"$d/err" </dev/null
check "second run after installing" "exit status" 0 "$?"
check "second run after installing" "apt-get calls" "" "$(paste -sd';' "$d/apt.log")"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all $n cases and the second run passed"
