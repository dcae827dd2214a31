#!/usr/bin/env bash
# A model converted back to KLF and again to KLN is the same model: KLN -> KLF -> KLN of
# examples/design.KLF runs examples/design.INP to the listing of the original (compared with
# the folder, dates, times and CPU figures masked, as the cases are), the KLF file written back
# has its hierarchy part, and klf2kln -q writes it without a line on the console. A card file
# with a byte-order mark and blank lines before its first card converts as the file without.
#   klf2kln_round_trip.sh <ktr> <klf2kln> <examples folder> <work folder>
set -u
ktr=$(readlink -f "$1")
klf2kln=$(readlink -f "$2")
examples=$(readlink -f "$3")
work=$4
export KESTRUN_THREADS=1
fail() { echo "FAIL: $*"; exit 1; }
# The listing's continued lines joined (join_lines.awk).
joiner=$(readlink -f "$(dirname "$0")")/join_lines.awk

rm -rf "$work" && mkdir -p "$work/original" "$work/back" || exit 1
work=$(readlink -f "$work")
cd "$work/original" && cp "$examples/design.KLF" "$examples/design.INP" . || exit 1
"$klf2kln" -q design.KLF > /dev/null || fail "klf2kln design.KLF"
"$klf2kln" -q design.KLN "$work/back/design.KLF" > console 2>&1 || { cat console; fail "klf2kln back to KLF"; }
[ -s console ] && { cat console; fail "klf2kln -q back to KLF printed lines"; }
"$ktr" design.INP > /dev/null 2>&1 || fail "ktr of the original: status $?"

cd "$work/back" && cp "$examples/design.INP" . || exit 1
head -4 design.KLF | cut -c1-8 | tr -d ' ' | tr '\n' ' ' | grep -qx "IDENT HIERARCH  IEND " ||
  { head -4 design.KLF; fail "the KLF file written back has no hierarchy part"; }
"$klf2kln" -q design.KLF > /dev/null || fail "klf2kln of the file written back"
"$ktr" design.INP > console 2>&1 || { grep -F "ERROR" design.out; fail "ktr of the model written back: status $?"; }

mask() {
  LC_ALL=C awk -f "$joiner" "$1" |
  sed -E -e "s#$work/(original|back)#<WORK>#g" \
    -e 's/[ 0-9][0-9]-[A-Z][a-z]{2}-[0-9]{4}-[0-9]{2}:[0-9]{2}/<SAVED>/g' \
    -e 's/[0-9]{2}-[A-Z][a-z]{2}-[0-9]{2}/<DATE>/g' \
    -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/<TIME>/g' \
    -e 's/^(TOTAL CPU-TIME    : ).*/\1<CPU>/' \
    -e 's/^(TOTAL CLOCK-TIME  : ).*/\1<CLOCK>/' \
    -e 's/[[:space:]]+$//'
}
mask "$work/original/design.out" > "$work/original.masked"
mask "$work/back/design.out" > "$work/back.masked"
diff "$work/original.masked" "$work/back.masked" > "$work/listing.diff" ||
  { head -40 "$work/listing.diff"; fail "the listings differ"; }
grep -q "some key data for stored first level superelements" "$work/back.masked" ||
  fail "no first-level superelement in the listing"

# A card file that starts with a byte-order mark and blank lines (CRLF line ends too) is the
# same model: its KLN file is the original's but for the name inside.
mkdir "$work/marked" && cd "$work/marked" || exit 1
{ printf '\xef\xbb\xbf\r\n \t\r\n'; sed 's/$/\r/' "$examples/design.KLF"; } > design.KLF
"$klf2kln" -q design.KLF > console 2>&1 || { cat console; fail "klf2kln of the card file with a byte-order mark"; }
cmp -s design.KLN "$work/original/design.KLN" || fail "the card file with a byte-order mark gives another KLN file"
echo "ok: KLN -> KLF -> KLN lists as the original ($(wc -l < "$work/back.masked") lines equal), -q quiet"
