#!/usr/bin/env bash
# The manual pages, English and Japanese, against the program's own --help in
# the same language: every option --help lists has an item in the page's
# options, with the same argument; every key of --help's window block has an
# item in the page's keys; the page has no option item that --help lacks.
# groff reads both pages without a warning, the Japanese one as man shows it
# on a UTF-8 terminal.
# Usage: manual_test.sh SORIDORA MANUAL_DIR OUTPUT_DIR (MANUAL_DIR: the pages
# as the build writes them, soridora.1 and ja/soridora.1)
set -euo pipefail
program=$1 pages=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
unset LC_ALL LC_MESSAGES
export LC_CTYPE=C.UTF-8
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# The text of the item tags (the line after each .TP) of the page's section
# whose heading is one of $2 (|-separated), as the reader sees it: the
# arguments of a font macro joined as groff joins them, escapes undone.
tags() {
    awk -v headings="$2" '
        function unescape(text) {
            gsub(/\\f(\[[^]]*\]|\(..|.)/, "", text)
            gsub(/\\-/, "-", text)
            gsub(/\\\(en/, "-", text)
            gsub(/\\[&%]/, "", text)
            gsub(/\\e/, "\\", text)
            return text
        }
        # A macro line: its arguments (quoted or blank-separated), joined
        # with blanks by .B and .I, alternately without by .BR and its kin.
        function render(line,    name, rest, joiner, result, argument, n) {
            name = line
            sub(/[ \t].*/, "", name)
            rest = substr(line, length(name) + 1)
            if (name !~ /^\.(B|I|R|SB|SM|BI|BR|IB|IR|RB|RI)$/) return ""
            joiner = (name ~ /^\.(B|I|R|SB|SM)$/) ? " " : ""
            result = ""
            n = 0
            while (1) {
                sub(/^[ \t]+/, "", rest)
                if (rest == "") break
                if (substr(rest, 1, 1) == "\"") {
                    rest = substr(rest, 2)
                    argument = index(rest, "\"") ? substr(rest, 1, index(rest, "\"") - 1) : rest
                    rest = index(rest, "\"") ? substr(rest, index(rest, "\"") + 1) : ""
                } else {
                    argument = rest
                    sub(/[ \t].*/, "", argument)
                    rest = substr(rest, length(argument) + 1)
                }
                result = result (n++ ? joiner : "") argument
            }
            return result
        }
        /^\.SH/ {
            heading = $0
            sub(/^\.SH[ \t]+/, "", heading)
            gsub(/"/, "", heading)
            inside = ("|" headings "|") ~ ("\\|" heading "\\|")
            next
        }
        /^\.\\"/ { next }
        inside && /^\.TP/ { tag = 1; next }
        inside && tag {
            print unescape(/^\./ ? render($0) : $0)
            tag = 0
        }' "$1"
}

# Whether the text on standard input holds $1 as a word of its own: not
# inside a longer name, option or key (F1 is not in F12, Enter not in
# Alt+Enter, --pass not in --pass-us).
has_word() {
    local pattern
    pattern=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
    grep -qE -- "(^|[^A-Za-z0-9+-])$pattern([^A-Za-z0-9+-]|\$)"
}

# --help's options, one a line with its argument if it takes one: the lines
# that begin, indented a little, with an option; the argument is the word in
# capitals after it (FILE, N, FILE.gif).
help_options() {
    sed -nE 's/^ {2,6}(--[a-z0-9][a-z0-9-]*)( [A-Z][A-Z0-9_]*(\.[a-z0-9]+)?)?( .*)?$/\1\2/p' "$1"
}

# The keys of --help's window block: the block after the options whose
# heading ends in a colon, its first column (up to two blanks) split at
# commas and blanks; the words there that name keys, not the phrases
# ("any key", "a tap") between them.
help_keys() {
    awk '
        match($0, /^ +--/) && RLENGTH <= 8 { options = 1; next }
        options && !block && /^[^ ].*(:|：)$/ { block = 1; next }
        block && /^$/ { exit }
        block && /^  [^ ]/ {
            column = substr($0, 3)
            sub(/  .*/, "", column)
            gsub(/、/, ",", column)
            count = split(column, words, /[, ]+/)
            for (i = 1; i <= count; i++) print words[i]
        }' "$1" | grep -E '^([A-Z][A-Za-z0-9]*(\+[A-Za-z0-9]+)*|[0-9]+(-[0-9]+)?|↑|↓|←|→)$' || true
}

check_page() {
    local language=$1 page=$2 help=$3 options_headings=$4 keys_headings=$5
    tags "$page" "$options_headings" >"$out/$language.option-tags"
    tags "$page" "$keys_headings" >"$out/$language.key-tags"
    help_options "$help" >"$out/$language.options"
    help_keys "$help" >"$out/$language.keys"
    [ "$(wc -l <"$out/$language.options")" -ge 10 ] ||
        fail "$language: found only $(wc -l <"$out/$language.options") options in --help:" "$(cat "$help")"
    [ "$(wc -l <"$out/$language.keys")" -ge 5 ] ||
        fail "$language: found only $(wc -l <"$out/$language.keys") keys in --help's window block:" "$(cat "$help")"

    local option key
    while read -r option; do
        has_word "$option" <"$out/$language.option-tags" ||
            fail "$page: no item '$option' under '$options_headings' (--help lists it)"
    done <"$out/$language.options"
    while read -r key; do
        has_word "$key" <"$out/$language.key-tags" ||
            fail "$page: no item for the key '$key' under '$keys_headings' (--help lists it)"
    done <"$out/$language.keys"
    for option in $(grep -oE -- '--[a-z0-9][a-z0-9-]*' "$out/$language.option-tags" | sort -u); do
        cut -d' ' -f1 "$out/$language.options" | grep -qxF -- "$option" ||
            fail "$page: an item for '$option', which --help does not list"
    done
}

# The help in each language; the Japanese one must be Japanese, or the
# comparison would say nothing about the Japanese page.
LANGUAGE= LANG=C.UTF-8 "$program" --help >"$out/help.en"
LANGUAGE=ja LANG=C.UTF-8 "$program" --help >"$out/help.ja"
head -1 "$out/help.ja" | LC_ALL=C grep -q '[^ -~]' || fail "--help under LANGUAGE=ja is not Japanese:" "$(head -3 "$out/help.ja")"

check_page en "$pages/soridora.1" "$out/help.en" "OPTIONS" "KEYS"
check_page ja "$pages/ja/soridora.1" "$out/help.ja" "オプション" "キー"
diff <(cut -d' ' -f1 "$out/en.options") <(cut -d' ' -f1 "$out/ja.options") >"$out/options.diff" ||
    fail "the English and the Japanese --help list different options:" "$(cat "$out/options.diff")"

# groff, with every warning: the English page as it is; the Japanese one
# through preconv (-k), as man reads it, with and without the Japanese
# macros (-mja) that man adds only under a Japanese locale.
warnings=$(groff -ww -man -Tutf8 -z "$pages/soridora.1" 2>&1)
[ -z "$warnings" ] || fail "groff warns on soridora.1:" "$warnings"
for macros in "" -mja; do
    warnings=$(groff -k $macros -ww -man -Tutf8 -z "$pages/ja/soridora.1" 2>&1)
    [ -z "$warnings" ] || fail "groff -k $macros warns on ja/soridora.1:" "$warnings"
done
# On a terminal narrower or wider than 80 columns, where man sets the line
# length two columns short of its width: each page laid out whole, to its
# last heading, within 5 s (groff 1.22's Japanese line breaking never ends on
# a run it cannot break beside Japanese text).
for page in soridora.1 ja/soridora.1; do
    last=$(sed -n 's/^\.SH *//p' "$pages/$page" | tail -1 | tr -d '"')
    macros=$([ "$page" = soridora.1 ] || echo "-k -mja")
    for columns in 30 40 50 60 70 100 132; do
        status=0
        text=$(timeout 5 groff $macros -man -Tutf8 -P-cbou -rLL=$((columns - 2))n -rLT=$((columns - 2))n \
            "$pages/$page" 2>/dev/null) || status=$?
        [ $status -eq 0 ] && grep -qxF -- "$last" <<<"$text" ||
            fail "$page on $columns columns: not laid out to its last heading '$last' within 5 s (groff's status $status)"
    done
done
# The Japanese page read as Japanese: its headings come out whole.
japanese=$(groff -k -man -Tutf8 -P-cbou "$pages/ja/soridora.1" 2>/dev/null)
grep -qx 'オプション' <<<"$japanese" ||
    fail "ja/soridora.1 does not come out as Japanese text"

[ $failures -eq 0 ] || { echo "$failures problems with the manual pages"; exit 1; }
echo "the manual pages hold the $(wc -l <"$out/en.options") options and $(wc -l <"$out/en.keys") keys of --help"
