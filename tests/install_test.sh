#!/usr/bin/env bash
# make install's install into a prefix of its own, then make uninstall: the
# installed program finds its catalogue under the prefix, and uninstalling
# leaves the prefix as it was, with a file and folder that were there before.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR
set -euo pipefail
source=$1 build=$2 out=$3
rm -rf "$out"
prefix=$out/prefix record=$out/installed.txt
mkdir -p "$prefix/share/man"
echo "another program's" >"$prefix/share/man/kept"
before=$(cd "$prefix" && find . | sort)

sh "$source/tools/install_tree.sh" install "$build" "$prefix" "$record" >"$out/install.log"
for file in bin/soridora share/locale/ja/LC_MESSAGES/soridora.mo share/man/man1/soridora.1.gz \
            share/man/ja/man1/soridora.1.gz share/doc/soridora/copyright share/icons/hicolor/16x16/apps/soridora.png \
            share/metainfo/org.soridora.Soridora.metainfo.xml; do
    [ -f "$prefix/$file" ] || { echo "make install put no $file under the prefix"; exit 1; }
    grep -qxF "$prefix/$file" "$record" || { echo "$file is not recorded"; exit 1; }
done
[ "$(find "$prefix" -type f | wc -l)" -eq "$(($(grep -c "" "$record") + 1))" ] ||
    { echo "the record does not list every installed file"; exit 1; }
# The whole help is read before it is searched: grep -q would stop reading at
# the first match and, under pipefail, the program's broken pipe would count.
help=$(LANGUAGE=ja LANG=C.UTF-8 "$prefix/bin/soridora" --help)
grep -q '^使い方: soridora' <<<"$help" ||
    { echo "the installed program does not find its Japanese catalogue"; exit 1; }

make -s -C "$source" uninstall PREFIX="$prefix" INSTALLED="$record" >"$out/uninstall.log"
after=$(cd "$prefix" && find . | sort)
[ "$after" = "$before" ] || { echo "after make uninstall the prefix holds:"; echo "$after"; exit 1; }
[ ! -e "$record" ] || { echo "the record outlives the uninstall"; exit 1; }
echo "make uninstall removed what make install installed"
