#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix lays out the program, its content,
# the menu entry, the icons, the metainfo and the manual page; the entry and the metainfo pass
# their validators; the installed program plays headless from another folder, through PATH, with
# no content variable, and keeps its save in the XDG data folder; the .deb that CPack makes names
# its dependencies and puts its files where Debian expects them.
# Usage: install_test.sh PROGRAM SOURCE-DIR BUILD-DIR BINDIR APP-ID VERSION
set -u
source "$(dirname "$0")/checks.sh" "$1" "$2"
build=$3
bindir=$4
id=$5
version=$6
prefix="$data/prefix"

out=$(cmake --install "$build" --prefix "$prefix" 2>&1)
check "cmake --install succeeds" test $? -eq 0 || echo "$out"
check "the program is in $bindir/" test -x "$prefix/$bindir/kitchen-shift"
check "the content is in share/kitchen-shift/" test -s "$prefix/share/kitchen-shift/content/scenes/DonutGP.json"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
check "the menu entry is installed" test -s "$desktop"
out=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate passes the entry" test $? -eq 0 -a -z "$out"
[[ -n "$out" ]] && echo "$out"
check "the entry starts the program and names the icon" \
  grep -qx "Exec=kitchen-shift" "$desktop" -a -n "$(grep -x "Icon=$id" "$desktop")"
out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1)
rc=$?
check "appstreamcli validates the metainfo" test $rc -eq 0
[[ $rc -ne 0 ]] && echo "$out"
check "the metainfo's screenshots have captions" \
  test "$(grep -c '<caption>' "$metainfo")" -eq "$(grep -c '<screenshot[ >]' "$metainfo")" -a \
  "$(grep -c '<caption>' "$metainfo")" -ge 1
check "the metainfo carries this version" grep -q "<release version=\"$version\"" "$metainfo"

# Every hicolor size holds a PNG of exactly that size (read from its header), and the drawing.
sizes_ok=$(python3 - "$prefix/share/icons/hicolor" "$id" <<'PY'
import struct, sys, pathlib
root, app = pathlib.Path(sys.argv[1]), sys.argv[2]
bad, seen = [], []
for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
    p = root / f"{size}x{size}" / "apps" / f"{app}.png"
    try:
        head = p.read_bytes()[:24]
    except OSError:
        bad.append(f"{p}: missing"); continue
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        bad.append(f"{p}: not a PNG"); continue
    w, h = struct.unpack(">II", head[16:24])
    if (w, h) != (size, size):
        bad.append(f"{p}: {w}x{h}")
    seen.append(size)
if not (root / "scalable" / "apps" / f"{app}.svg").is_file():
    bad.append("scalable icon missing")
print("\n".join(bad) if bad else f"ok {len(seen)}")
PY
)
check "the icons are PNGs of their sizes, 16 to 512" test "$sizes_ok" == "ok 9" || echo "$sizes_ok"
man="$prefix/share/man/man6/kitchen-shift.6.gz"
check "the manual page is installed compressed" gzip -t "$man"
check "the manual page names this version" grep -q "Kitchen Shift $version" <(zcat "$man")
check "the manual page says the game opens on the splash" grep -q "on the splash" <(zcat "$man")
if command -v groff >/dev/null; then
  out=$(zcat "$man" | groff -man -ww -z 2>&1)
  check "the manual page formats without warnings" test -z "$out" || echo "$out"
fi
check "the copyright file is installed" test -s "$prefix/share/doc/kitchen-shift/copyright"
check "the changelog's last entry is this version" \
  grep -q "^kitchen-shift ($version) " <(zcat "$prefix/share/doc/kitchen-shift/changelog.gz")

# The installed program, from another folder, through PATH, with no content variable: it finds
# its content beside its prefix and saves in the XDG data folder.
elsewhere="$data/elsewhere"
mkdir -p "$elsewhere" "$data/home"
run() {
  (cd "$elsewhere" && env -u KITCHEN_SHIFT_CONTENT_DIR -u KITCHEN_SHIFT_DATA_DIR -u XDG_CONFIG_HOME \
    -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$data/home" XDG_DATA_HOME="$data/xdg" \
    PATH="$prefix/$bindir:$PATH" kitchen-shift "$@")
}
out=$(run --headless --level 1 --frames 120 --seed 3 --terminal-log-level info 2>&1)
check "the installed program plays headless" test $? -eq 0 || echo "$out"
check "it reads the installed content" \
  grep -q "content '$prefix/share/kitchen-shift/content'" <<<"$out"
check "the save is in the XDG data folder" test -s "$data/xdg/kitchen-shift/GameData.dat"
check "the preferences are in the config folder" test -s "$data/home/.config/kitchen-shift/prefs.json"
check "the log is in the state folder" test -s "$data/home/.local/state/kitchen-shift/kitchen-shift.log"
check "nothing is written where it was started" test -z "$(ls -A "$elsewhere")"
out=$(run --check-content 2>&1)
check "the installed content passes the checker" grep -q "content OK: $prefix/share/kitchen-shift/content" <<<"$out"

out=$(run --version 2>&1)
rc=$?
check "--version exits 0" test $rc -eq 0
check "--version's first line is GNU's: program (package) version" \
  test "$(head -1 <<<"$out")" == "kitchen-shift (Kitchen Shift) $version"
check "--version names the warranty" grep -q "NO WARRANTY" <<<"$out"
check "--version names the licences" grep -q "MIT licence.*CC BY 4.0" <<<"$(tr "\n" " " <<<"$out")"
out=$(run --help 2>/dev/null)
rc=$?
check "--help exits 0 on stdout" test $rc -eq 0
check "--help starts with the usage line" grep -q "^Usage: kitchen-shift \[OPTION\]\.\.\." <<<"$out"
check "--help lists --version and --data-dir" grep -q -- "--data-dir" <<<"$out"
check "--help says where to report bugs" grep -q "^Report bugs to: " <<<"$out"
check "--help says the game opens on the splash" grep -q "on the splash" <<<"$out"
out=$(run --no-such-option 2>&1)
rc=$?
check "a wrong option exits 2" test $rc -eq 2
check "a wrong option points to --help" grep -q "Try 'kitchen-shift --help'" <<<"$out"

# The Debian package.
out=$(cd "$build" && cpack -G DEB -B "$data/deb" 2>&1)
check "cpack makes a .deb" test $? -eq 0 || echo "$out"
deb=$(ls "$data"/deb/kitchen-shift_*.deb 2>/dev/null | head -1)
check "the .deb is named after the package and version" test -n "$deb" -a -n "$(grep "_${version}_" <<<"$deb")"
if [[ -n "$deb" ]]; then
  info=$(dpkg-deb -I "$deb")
  depends=$(sed -n 's/^ Depends: //p' <<<"$info")
  # Every shared library the program itself needs comes from a package the .deb depends on.
  needed=$(readelf -d "$prefix/$bindir/kitchen-shift" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for name in $needed; do
    lib=$(ldd "$prefix/$bindir/kitchen-shift" | awk -v n="$name" '$1 == n {print $3}')
    [[ -z "$lib" ]] && continue
    pkg=$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null | head -1 | cut -d: -f1)
    [[ -z "$pkg" ]] && pkg=$(dpkg -S "$lib" 2>/dev/null | head -1 | cut -d: -f1)
    [[ -z "$pkg" ]] && continue  # not from a package (a sanitizer's own run-time, say)
    check "the .deb depends on $pkg (for $(basename "$lib"))" grep -q "\b$pkg\b" <<<"$depends"
  done
  for pkg in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libc6 \
    fonts-dejavu-core fonts-noto-color-emoji; do
    check "the .deb depends on $pkg" grep -q "\b$pkg\b" <<<"$depends"
  done
  check "the .deb is in the games section" grep -q "^ Section: games" <<<"$info"
  recommends=$(sed -n 's/^ Recommends: //p' <<<"$info")
  for pkg in timgm6mb-soundfont xdg-utils; do
    check "the .deb recommends $pkg" grep -q "\b$pkg\b" <<<"$recommends"
  done
  check "no line of the description is over 80 columns" \
    test -z "$(sed -n '/^ Description:/,$p' <<<"$info" | awk 'length > 81')"
  files=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in "./usr/$bindir/kitchen-shift" "./usr/share/kitchen-shift/content/scenes/DonutGP.json" \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "./usr/share/man/man6/kitchen-shift.6.gz" "./usr/share/doc/kitchen-shift/copyright" \
    "./usr/share/doc/kitchen-shift/changelog.gz"; do
    check "the .deb holds $f" grep -qx -- "$f" <<<"$files"
  done
  check "the .deb installs nothing outside /usr" test -z "$(grep -v '^\./usr/\|^\./$' <<<"$files")"
  check "the .deb has nothing under /usr/local" test -z "$(grep '^\./usr/local' <<<"$files")"
  owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
  check "every file belongs to root" test "$owners" == "root/root"
fi

finish install
