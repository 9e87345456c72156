#!/bin/sh
# Whole-process decode and encode of one 8000 x 8000 24-bit BMP: picture-convert against its
# stb peer (stb-convert: stb_image + stb_image_write), files in memory (/dev/shm), the two run
# alternately RUNS times (default 7). Prints each run's time and peak (VmHWM, from GNU time),
# then per program the median, the spread (slowest / fastest) and the largest peak, and the
# ratio of the medians.
#   convert_vs_stb.sh BUILD_DIR [RUNS] [FOLDER]
set -eu
build=${1:?usage: convert_vs_stb.sh BUILD_DIR [RUNS] [FOLDER]}
runs=${2:-7}
folder=${3:-/dev/shm}
ours=$build/tools/picture-convert/picture-convert
peer=$build/bench/stb-convert
for program in "$ours" "$peer"; do
  [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
work=$(mktemp -d "$folder/convert-vs-stb.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The picture: bands of colour with noise, so that no coder meets a trivial input.
python3 - "$work/in.bmp" <<'PY'
import random, struct, sys
w = h = 8000
random.seed(8000)
rows = [bytes(random.getrandbits(8) for _ in range(w * 3)) for _ in range(16)]
with open(sys.argv[1], "wb") as f:
    size = w * 3 * h
    f.write(b"BM" + struct.pack("<IHHI", 54 + size, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, size, 3780, 3780, 0, 0))
    for y in range(h):
        f.write(rows[y % 16])
PY

run() {  # name program: appends "seconds kib" to $work/name
  /usr/bin/time -f "%e %M" -o "$work/one" "$2" "$work/in.bmp" "$work/out-$1.bmp"
  cat "$work/one" >> "$work/$1"
  printf '  %-16s %s s, %s KiB\n' "$1" $(cat "$work/one")
  rm -f "$work/out-$1.bmp"
}
echo "$runs alternating runs on $(basename "$folder"):"
i=0
while [ "$i" -lt "$runs" ]; do
  run picture-convert "$ours"
  run stb-convert "$peer"
  i=$((i + 1))
done

summary() {  # name: "median spread peak_mib"
  sort -n "$work/$1" | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "%.3f %.2f %.0f", t[int((NR + 1) / 2)], t[NR] / t[1], m / 1024 }'
}
set -- $(summary picture-convert) $(summary stb-convert)
echo
printf 'picture-convert: median %s s, spread %sx, peak %s MiB\n' "$1" "$2" "$3"
printf 'stb-convert:     median %s s, spread %sx, peak %s MiB\n' "$4" "$5" "$6"
awk -v a="$4" -v b="$1" 'BEGIN { printf "stb-convert / picture-convert (medians): %.2f\n", a / b }'
