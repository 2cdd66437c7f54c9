#!/usr/bin/env bash
# BMP files in both directions between our bitmap code and ImageMagick:
#  1. our tool writes each kind of file; identify must report the size and convert must
#     list exactly the pixels the tool meant to write;
#  2. convert writes BMP files (version 3 and 5 headers, RLE8, 5-6-5 bit fields, 32 bpp
#     with alpha, 1 bpp); our reader must load them with the size and the pixels that
#     ImageMagick itself lists.
# Usage: imagemagick_check.sh <wine-exec> <tool.exe> <work dir>
set -u
wine_exec=$1
tool=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# ImageMagick's pixel listing in our form: "W H", then "x,y RRGGBB".
im_listing() {
  local f=$1
  identify -format '%w %h\n' "$f" | head -n1
  convert "$f" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): .*#\([0-9A-Fa-f]\{6\}\).*/\1,\2 \3/p' |
    tr 'a-f' 'A-F'
}

# One run of the tool for all its commands (each start of a Windows program costs seconds).
# Its output goes through a file, not a pipe: Wine's background processes, started with
# the first program of a prefix, keep that program's output open for as long as they run.
tool_run() {
  local rc
  "$wine_exec" "$tool" "$@" >tool.out 2>&1
  rc=$?
  tr -d '\r' <tool.out
  return $rc
}

kinds=(1 4 8 8rle 16 24 32)
args=()
for kind in "${kinds[@]}"; do
  args+=(write "ours_$kind.bmp" "$kind" expect "$kind" "expect_$kind.txt")
done
tool_run "${args[@]}"
for kind in "${kinds[@]}"; do
  f=ours_$kind.bmp
  if [ ! -s "$f" ] || [ ! -s "expect_$kind.txt" ]; then
    fail "tool could not write $kind"
    continue
  fi
  if ! identify "$f" >/dev/null 2>"identify_$kind.err"; then
    fail "identify rejects $f: $(cat "identify_$kind.err")"
    continue
  fi
  im_listing "$f" >"im_$kind.txt"
  if ! diff -q "expect_$kind.txt" "im_$kind.txt" >/dev/null; then
    fail "ImageMagick reads other pixels from $f"
    diff "expect_$kind.txt" "im_$kind.txt" | head -n 10
  else
    echo "ok: ours $kind -> ImageMagick ($(head -n1 "im_$kind.txt"))"
  fi
done

# Files written by ImageMagick. A 6 x 4 image of primary colours (exact in 5-6-5) and a
# gradient (arbitrary channel values).
printf 'P3\n6 4\n255\n' >primaries.ppm
for y in 0 1 2 3; do
  for x in 0 1 2 3 4 5; do
    k=$(((x + y * 6) % 8))
    printf '%d %d %d\n' $(((k & 1) * 255)) $((((k >> 1) & 1) * 255)) $((((k >> 2) & 1) * 255))
  done
done >>primaries.ppm
convert -size 7x5 gradient:'#FF2010'-'#1040C0' -type truecolor gradient.ppm

make_theirs() {
  local name=$1
  shift
  if ! convert "$@" 2>"$name.err"; then
    fail "convert could not write $name: $(cat "$name.err")"
    return 1
  fi
}
declare -A made
make_theirs v3_24.bmp gradient.ppm -type truecolor BMP3:v3_24.bmp && made[v3_24.bmp]=1
make_theirs v5_24.bmp gradient.ppm -type truecolor BMP:v5_24.bmp && made[v5_24.bmp]=1
make_theirs v3_8.bmp gradient.ppm -type palette -compress none BMP3:v3_8.bmp && made[v3_8.bmp]=1
make_theirs v3_rle8.bmp gradient.ppm -type palette -compress RLE BMP3:v3_rle8.bmp && made[v3_rle8.bmp]=1
make_theirs v5_565.bmp primaries.ppm -define bmp:subtype=RGB565 BMP:v5_565.bmp && made[v5_565.bmp]=1
make_theirs v5_32.bmp -size 4x3 xc:'rgba(200,100,50,0.5)' BMP:v5_32.bmp && made[v5_32.bmp]=1
make_theirs v3_1.bmp primaries.ppm -type bilevel BMP3:v3_1.bmp && made[v3_1.bmp]=1

theirs=(v3_24.bmp v5_24.bmp v3_8.bmp v3_rle8.bmp v5_565.bmp v5_32.bmp v3_1.bmp)
args=()
for f in "${theirs[@]}"; do
  [ -n "${made[$f]:-}" ] && args+=(dump "$f" "ours_$f.txt")
done
[ ${#args[@]} -gt 0 ] && tool_run "${args[@]}"
for f in "${theirs[@]}"; do
  [ -n "${made[$f]:-}" ] || continue
  im_listing "$f" >"im_$f.txt"
  if [ ! -s "ours_$f.txt" ]; then
    fail "our reader rejects $f"
    continue
  fi
  if ! diff -q "im_$f.txt" "ours_$f.txt" >/dev/null; then
    fail "our reader finds other pixels in $f"
    diff "im_$f.txt" "ours_$f.txt" | head -n 10
  else
    echo "ok: ImageMagick $f -> ours ($(head -n1 "ours_$f.txt"))"
  fi
done

# Spot checks that the comparisons above are about the intended pictures.
grep -qx '0,0 FF2010' im_v3_24.bmp.txt || fail "gradient does not start with FF2010"
grep -qx '1,0 FF0000' ours_v5_565.bmp.txt || fail "5-6-5 pixel 1,0 is not red"
grep -qx '3,2 C86432' ours_v5_32.bmp.txt || fail "32-bpp pixel is not 200,100,50"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all BMP checks passed"
