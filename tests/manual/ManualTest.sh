#!/usr/bin/env bash
# The manual as a reader gets it: A4, a table of contents whose page numbers are the pages where
# the chapters begin, a number under every page, and on every chapter's pages a picture of a
# window, kept without lossy compression.
set -euo pipefail
pdf=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

pdfinfo "$pdf" | grep -q 'Page size: *595.* x 842' || fail "not A4"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
contents=$(pdftotext -f 1 -l 1 -layout "$pdf" -)
grep -q 'Sadržaj' <<<"$contents" || fail "no table of contents"

# "1. Pokretanje ..... 2": the chapter's number and title, and its first page.
mapfile -t entries < <(sed -n 's/^ *\([0-9]\+\. .*[^ ]\) \+\([0-9]\+\)$/\2 \1/p' <<<"$contents")
chapters=${#entries[@]}
[ "$chapters" -ge 8 ] || fail "only $chapters chapters in the contents"
images=$(pdfimages -list "$pdf" | awk '$3 == "image" { print $1, $9 }')
for ((i = 0; i < chapters; i++)); do
    read -r first title <<<"${entries[i]}"
    last=$pages
    if ((i + 1 < chapters)); then last=$(( ${entries[i + 1]%% *} - 1 )); fi
    [ "$first" -ge 2 ] && [ "$first" -le "$last" ] || fail "$title: pages $first to $last"
    pdftotext -f "$first" -l "$first" "$pdf" - | head -n 3 | grep -qF "$title" ||
        fail "$title does not begin on page $first"
    awk -v a="$first" -v b="$last" '$1 >= a && $1 <= b && $2 != "jpeg"' <<<"$images" | grep -q . ||
        fail "$title: no picture on pages $first to $last"
done

for ((page = 1; page <= pages; page++)); do
    pdftotext -f "$page" -l "$page" "$pdf" - | grep -v '^\s*$' | tail -n 1 | grep -qx "$page" ||
        fail "page $page has no number under it"
done
echo "ok: $pages pages, $chapters chapters"
