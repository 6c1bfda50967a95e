#!/usr/bin/env bash
# The .deb that cpack makes: lintian finds no error in it; it asks for no
# newer SDL than 2.0.20; it declares a
# package for every library the program links directly and the maintainer
# the build was given; it holds the program, its Japanese catalogue, desktop
# entry, icons at every size, metainfo, both manual pages compressed and a
# machine-readable copyright file; the program unpacked from it runs, in
# Japanese where asked.
# Usage: package_test.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/soridora_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

# SDL no newer than Ubuntu 22.04 LTS has (2.0.20), so that the package installs there too.
sdl=$(echo "$depends" | tr ',' '\n' | sed -n 's/^ *libsdl2-2.0-0 *(>= *\([^)]*\)).*/\1/p')
[ -n "$sdl" ] || { echo "the package does not ask for libsdl2-2.0-0 at a version: $depends"; exit 1; }
dpkg --compare-versions "$sdl" le 2.0.20 || { echo "the package asks for libsdl2-2.0-0 (>= $sdl), newer than 2.0.20"; exit 1; }

dpkg-deb -x "$deb" "$out/root"
root=$out/root/usr
icon_sizes="16 32 48 64 128 256"
for file in bin/soridora share/locale/ja/LC_MESSAGES/soridora.mo share/applications/soridora.desktop \
            share/metainfo/org.soridora.Soridora.metainfo.xml share/icons/hicolor/scalable/apps/soridora.svg \
            share/man/man1/soridora.1.gz share/man/ja/man1/soridora.1.gz \
            share/doc/soridora/copyright share/doc/soridora/changelog.gz \
            $(for size in $icon_sizes; do echo "share/icons/hicolor/${size}x$size/apps/soridora.png"; done); do
    [ -e "$root/$file" ] || { echo "the package lacks /usr/$file"; exit 1; }
done
for size in $icon_sizes; do
    actual=$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x$size/apps/soridora.png")
    [ "$actual" = "${size}x$size" ] || { echo "the ${size}x$size icon is $actual"; exit 1; }
done
desktop-file-validate "$root/share/applications/soridora.desktop"
grep -qx 'Categories=Education;Math;' "$root/share/applications/soridora.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.soridora.Soridora.metainfo.xml"

# The manual pages, compressed without a name or time (gzip -n: the header's
# flags and time are zero), read without a warning, the Japanese one on the
# terminal as man shows it.
for page in man1 ja/man1; do
    [ "$(gzip -dc "$root/share/man/$page/soridora.1.gz" | head -1 | cut -d' ' -f1-2)" = ".TH SORIDORA" ] ||
        { echo "$page/soridora.1.gz is not the manual page"; exit 1; }
    [ -z "$(od -An -tu1 -j3 -N5 "$root/share/man/$page/soridora.1.gz" | tr -d ' 0')" ] ||
        { echo "$page/soridora.1.gz keeps a name or a time"; exit 1; }
done
warnings=$(gzip -dc "$root/share/man/man1/soridora.1.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || { echo "manual page: $warnings"; exit 1; }
warnings=$(gzip -dc "$root/share/man/ja/man1/soridora.1.gz" | groff -k -Tutf8 -mja -man -ww -z 2>&1)
[ -z "$warnings" ] || { echo "Japanese manual page: $warnings"; exit 1; }

# The copyright file in Debian's machine-readable format: the program's
# licence and the font's.
copyright=$root/share/doc/soridora/copyright
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]
for field in "Files: *" "License: Expat" "Files: model/font_data.cpp" "License: public-domain"; do
    grep -qxF "$field" "$copyright" || { echo "the copyright file lacks '$field'"; exit 1; }
done
grep -qF " Permission is hereby granted" "$copyright" || { echo "the copyright file lacks the licence's text"; exit 1; }

maintainer=$(sed -n 's/^SORIDORA_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || { echo "the Maintainer is not '$maintainer'"; exit 1; }

# Lintian: its errors fail the test; its warnings are shown.
status=0
report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
echo "$report" | grep -v '^running with root privileges' || true
[ $status -eq 0 ] || { echo "lintian found errors"; exit 1; }

# Every library the program names must come from a declared package.
for library in $(objdump -p "$root/bin/soridora" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && !found {print $NF; found = 1}')
    [ -n "$path" ] || { echo "$library is not on this machine"; exit 1; }
    package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true)
    package=${package%%:*}
    [ -n "$package" ] || { echo "no package holds $library"; exit 1; }
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        { echo "$library comes from $package, which the package does not declare"; exit 1; }
done

"$root/bin/soridora" --headless --keys "2 Enter Enter Enter Enter Enter a a" --png "$out/run.png"
[ -s "$out/run.png" ] || { echo "the unpacked program wrote no picture"; exit 1; }
# Its catalogue found beside it, wherever the package is unpacked.
# Read whole before it is searched (grep -q stops early, and pipefail would count the broken pipe).
help=$(LANGUAGE=ja LANG=C.UTF-8 "$root/bin/soridora" --help)
grep -q '^使い方: soridora' <<<"$help" ||
    { echo "the unpacked program does not find its Japanese catalogue"; exit 1; }
echo "the package installs and runs"
