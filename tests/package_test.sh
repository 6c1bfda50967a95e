#!/usr/bin/env bash
# The .deb that cpack makes: it declares a package for every library the
# program links directly, holds the program, desktop entry, icon and manual
# page, and the program unpacked from it runs.
# Usage: package_test.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/soridora_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

dpkg-deb -x "$deb" "$out/root"
root=$out/root/usr
for file in bin/soridora share/applications/soridora.desktop share/icons/hicolor/64x64/apps/soridora.png \
            share/man/man6/soridora.6; do
    [ -e "$root/$file" ] || { echo "the package lacks /usr/$file"; exit 1; }
done
desktop-file-validate "$root/share/applications/soridora.desktop"
grep -qx 'Categories=Education;Math;' "$root/share/applications/soridora.desktop"
warnings=$(groff -man -ww -z "$root/share/man/man6/soridora.6" 2>&1)
[ -z "$warnings" ] || { echo "manual page: $warnings"; exit 1; }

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
echo "the package installs and runs"
