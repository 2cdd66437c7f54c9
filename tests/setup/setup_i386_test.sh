#!/usr/bin/env bash
# scripts/setup-i386 on hosts in several states. Its i386 loader, emulator folder and binfmt_misc
# folder are moved into a per-case folder; apt-get, dpkg-deb, mount and id are stand-ins first
# on PATH. The stand-in loader runs natively ("native"), never ("never"), or once the
# emulator is registered for i386 ELF files ("emulated": the register file names telv-i386 and
# an existing emulator). No root, no network, nothing outside the temporary folder.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

. "$root/tests/setup/checks.sh"

make_standins() {
  local d=$1
  mkdir -p "$d/bin" "$d/misc" "$d/lib"
  cat >"$d/bin/apt-get" <<'S'
#!/usr/bin/env bash
# Records each call without its -o options; "download" leaves a package file in the folder.
args=() o=0
for a in "$@"; do
  if [ $o = 1 ]; then o=0; continue; fi
  [ "$a" = -o ] && { o=1; continue; }
  args+=("$a")
done
echo "apt-get ${args[*]}" >>"$STANDIN/calls"
[ -e "$STANDIN/offline" ] && { echo "E: Failed to fetch qemu-user" >&2; exit 100; }
[ "${args[0]}" = download ] && echo deb >"qemu-user_9.2_amd64.deb"
exit 0
S
  cat >"$d/bin/dpkg-deb" <<'S'
#!/usr/bin/env bash
echo "dpkg-deb $1 $(basename "$2")" >>"$STANDIN/calls"
[ "$1" = -x ] && [ -f "$2" ] || exit 2
mkdir -p "$3/usr/bin"
printf '#!/bin/sh\necho "qemu-i386 version 9.2"\n' >"$3/usr/bin/qemu-i386"
chmod +x "$3/usr/bin/qemu-i386"
S
  cat >"$d/bin/mount" <<'S'
#!/usr/bin/env bash
echo "mount $*" >>"$STANDIN/calls"
: >"$STANDIN/misc/register"
S
  cat >"$d/bin/id" <<'S'
#!/usr/bin/env bash
[ "$1" = -u ] && { cat "$STANDIN/uid"; exit 0; }
exit 2
S
  cat >"$d/lib/ld-linux.so.2" <<'S'
#!/usr/bin/env bash
case $(cat "$STANDIN/loader") in
  native) exit 0 ;;
  emulated) reg=$STANDIN/misc/register
            [ -f "$reg" ] && q=$(sed -n 's/^:telv-i386:M::.*:\([^:]*\):F$/\1/p' "$reg") &&
              [ -n "$q" ] && [ -x "$q" ] && exit 0 ;;
esac
echo "cannot execute binary file: Exec format error" >&2
exit 126
S
  chmod +x "$d/bin/"* "$d/lib/ld-linux.so.2"
}

# name | uid | loader (none: no i386 loader file) | emulator there before | old telv-i386 entry |
# register file there | status (0 or fail) | calls (";" between) | stderr pattern | stdout pattern
# (a pattern "-" means: nothing at all)
cases=(
"no i386 loader yet|0|none|no|no|yes|0||-|-"
"i386 programs run natively|1000|native|no|no|yes|0||-|-"
"emulation needed, not root|1000|never|no|no|yes|fail||^setup: this host cannot run i386 programs; run scripts/setup as root|-"
"emulation needed, first time|0|emulated|no|no|no|0|apt-get update -qq;apt-get download qemu-user;dpkg-deb -x qemu-user_9.2_amd64.deb;mount -t binfmt_misc binfmt_misc MISC|-|^setup: i386 programs now run through QEMU$"
"emulator unpacked before, old entry replaced|0|emulated|yes|yes|yes|0||-|^setup: i386 programs now run through QEMU$"
"registering does not help|0|never|yes|no|yes|fail||^setup: i386 programs still do not run after registering QEMU$|-"
)

# What binfmt_misc makes of the registered line: its name, type, interpreter and flags, and
# which program headers its magic and mask select (binfmt_misc decodes the \xHH escapes).
# Prints "name type interpreter flags" and one verdict per header kind.
read_register() {
  python3 - "$1" <<'P'
import re, sys
line = open(sys.argv[1], 'rb').read().decode('latin-1').rstrip('\n')
f = line.split(':')
unesc = lambda t: bytes(int(h, 16) if h else ord(c) for h, c in re.findall(r'\\x([0-9a-fA-F]{2})|(.)', t, re.S))
name, kind, offset, magic, mask, interp, flags = f[1], f[2], f[3], unesc(f[4]), unesc(f[5]), f[6], f[7]
print(name, kind, offset or 0, interp, flags)
def elf(cls, data, typ, machine):
    return bytes([0x7f, 0x45, 0x4c, 0x46, cls, data, 1, 0] + [0] * 8 + [typ, 0, machine, 0])
headers = [('i386-executable', elf(1, 1, 2, 3)), ('i386-pie', elf(1, 1, 3, 3)),
           ('i386-object', elf(1, 1, 1, 3)), ('x86-64-executable', elf(2, 1, 2, 0x3e)),
           ('i386-big-endian', elf(1, 2, 2, 3)), ('arm-executable', elf(1, 1, 2, 0x28))]
for label, h in headers:
    ok = len(magic) == len(mask) and all((h[i] & mask[i]) == (magic[i] & mask[i]) for i in range(len(magic)))
    print(label, 'runs' if ok else 'no')
P
}

n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name uid loader had_qemu old_entry had_register want_rc want_calls want_err want_out <<<"$c"
  n=$((n + 1))
  d=$work/case$n
  make_standins "$d"
  echo "$uid" >"$d/uid"
  echo "$loader" >"$d/loader"
  [ "$loader" = none ] && rm "$d/lib/ld-linux.so.2"
  qemu=$d/qemu/qemu-i386
  if [ "$had_qemu" = yes ]; then
    mkdir -p "$d/qemu"
    printf '#!/bin/sh\nexit 0\n' >"$qemu"
    chmod +x "$qemu"
  fi
  [ "$had_register" = yes ] && : >"$d/misc/register"
  [ "$old_entry" = yes ] && echo enabled >"$d/misc/telv-i386"
  : >"$d/calls"
  STANDIN=$d PATH=$d/bin:$PATH TELV_I386_PROBE=$d/lib/ld-linux.so.2 TELV_QEMU_DIR=$d/qemu \
    TELV_BINFMT_DIR=$d/misc bash "$root/scripts/setup-i386" >"$d/out" 2>"$d/err" </dev/null
  rc=$?
  out=$(sed "s|$qemu|QEMU|g" "$d/out") err=$(sed "s|$qemu|QEMU|g" "$d/err")
  if [ "$want_rc" = 0 ]; then
    check "$name" "exit status" 0 "$rc"
  elif [ "$rc" -eq 0 ]; then
    check "$name" "exit status" "not 0" "$rc"
  fi
  check "$name" "calls" "$want_calls" "$(sed "s|$d/misc|MISC|g" "$d/calls" | paste -sd';')"
  check_output "$name" "standard error" "$want_err" "$err"
  check_output "$name" "standard output" "$want_out" "$out"
  # Registered: exactly the expected line; the old entry was switched off first (-1).
  if [ "$want_rc" = 0 ] && [ "$loader" = emulated ]; then
    check "$name" "registered for" "$(printf '%s\n' "telv-i386 M 0 $qemu F" 'i386-executable runs' \
      'i386-pie runs' 'i386-object no' 'x86-64-executable no' 'i386-big-endian no' 'arm-executable no')" \
      "$(read_register "$d/misc/register")"
    [ -x "$qemu" ] || { echo "FAIL [$name] no emulator at $qemu"; failures=$((failures + 1)); }
  fi
  [ "$old_entry" = yes ] && check "$name" "old entry switched off" "-1" "$(cat "$d/misc/telv-i386")"
  # Where nothing had to be done, nothing was touched.
  if [ "$loader" = none ] || [ "$loader" = native ] || [ "$uid" != 0 ]; then
    check "$name" "nothing registered" "" "$(cat "$d/misc/register" 2>/dev/null)"
    [ -e "$qemu" ] && { echo "FAIL [$name] an emulator was unpacked"; failures=$((failures + 1)); }
  fi
  echo "case $n: $name: status $rc, calls: $(paste -sd';' "$d/calls")"
done

# No network: the download fails, the setup says which step, nothing is registered or installed.
d=$work/offline
make_standins "$d"
echo 0 >"$d/uid"; echo emulated >"$d/loader"; : >"$d/offline"; : >"$d/misc/register"; : >"$d/calls"
STANDIN=$d PATH=$d/bin:$PATH TELV_I386_PROBE=$d/lib/ld-linux.so.2 TELV_QEMU_DIR=$d/qemu \
  TELV_BINFMT_DIR=$d/misc bash "$root/scripts/setup-i386" >"$d/out" 2>"$d/err" </dev/null
rc=$?
[ "$rc" -ne 0 ] || check "no network" "exit status" "not 0" "$rc"
check_match "no network" "the failed step on standard error" '^setup: setting up the i386 emulator failed at: apt-get ' "$(cat "$d/err")"
check "no network" "nothing registered" "" "$(cat "$d/misc/register")"
[ -e "$d/qemu/qemu-i386" ] && { echo "FAIL [no network] an emulator was installed"; failures=$((failures + 1)); }
echo "no network: status $rc, calls: $(paste -sd';' "$d/calls")"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all $n cases and the one without network passed"
