#!/usr/bin/env bash
# The terminal's texts in Japanese under a Japanese locale and in English
# otherwise, from the catalogue in the build folder; and every text the
# sources mark for translation has its Japanese in po/ja.po.
# Where the machine lacks the ja_JP.UTF-8 locale, it is made from the
# sources of Debian's locales package into the output folder (LOCPATH).
# Usage: messages_test.sh SORIDORA SOURCE_DIR OUTPUT_DIR
set -euo pipefail
program=$1 source=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
unset LC_ALL LC_MESSAGES LANGUAGE

if ! locale -a | grep -qix 'ja_JP.utf-\?8'; then
    mkdir -p "$out/locales"
    localedef -i ja_JP -f UTF-8 "$out/locales/ja_JP.UTF-8"
    export LOCPATH=$out/locales
fi

# Runs the program in LANG=$1 with the remaining arguments; its standard
# output and error go to $out/stdout and $out/stderr, its status to $status.
run() {
    local lang=$1
    shift
    status=0
    LANG=$lang "$program" "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
}
expect() {
    grep -qF -- "$2" "$out/$1" || { echo "$1 lacks '$2':"; cat "$out/$1"; exit 1; }
}

run ja_JP.UTF-8 --help
[ $status -eq 0 ]
expect stdout "使い方: soridora [オプション]"
expect stdout "ウィンドウでの操作:"
expect stdout "説明書: man soridora"
iconv -f UTF-8 -t UTF-8 "$out/stdout" >/dev/null || { echo "--help is not UTF-8"; exit 1; }

run ja_JP.UTF-8 --scale 99
[ $status -eq 2 ]
expect stderr "soridora: --scale には 1 から 16 までの整数を指定します ('99' は使えません)"

# A mistyped option: the line naming it and where to find the help, nothing more.
run ja_JP.UTF-8 --bogus
[ $status -eq 2 ]
[ "$(cat "$out/stderr")" = "soridora: 知らないオプションです: '--bogus'
使い方は soridora --help で表示されます" ] || { echo "--bogus says:"; cat "$out/stderr"; exit 1; }

for lang in C.UTF-8 en_US.UTF-8; do
    run $lang --bogus
    [ $status -eq 2 ]
    [ "$(cat "$out/stderr")" = "soridora: unknown option '--bogus'
see soridora --help" ] || { echo "--bogus says:"; cat "$out/stderr"; exit 1; }
done

run ja_JP.UTF-8 --version
[ "$(cat "$out/stdout")" = "soridora $(sed -n 's/^project(soridora VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
    { echo "--version says '$(cat "$out/stdout")'"; exit 1; }

# The template made from the sources, merged into the Japanese catalogue:
# nothing may be left untranslated or fuzzy.
(cd "$source" && xgettext --from-code=UTF-8 --language=C++ --keyword=N_ -o "$out/soridora.pot" $(cat po/POTFILES))
msgmerge --quiet -o "$out/ja.po" "$source/po/ja.po" "$out/soridora.pot"
statistics=$(LANG=C msgfmt --check --statistics -o /dev/null "$out/ja.po" 2>&1)
[[ $statistics =~ ^[0-9]+\ translated\ messages\.$ ]] || { echo "po/ja.po: $statistics"; exit 1; }
echo "messages: $statistics"
