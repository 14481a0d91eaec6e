#!/bin/sh
# The cable rule: udev can read it (tools/udev-rules-check.sh), each of its
# rules matches a tty by its USB adapter and gives the desktop's user access
# while keeping ModemManager away, and it sets no owner, group or mode. The
# check itself is shown to refuse what udev would not read.
#   udev_rules.sh CHECK RULES
set -eu
check=$1
rules=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
bad() {
    echo "FAIL: $*"
    failed=1
}

sh "$check" "$rules" || bad "the rule file is refused"

rule_lines=$(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$rules")
[ -n "$rule_lines" ] || bad "no rule"
echo "$rule_lines" | while IFS= read -r line; do
    for part in 'SUBSYSTEM=="tty"' 'ATTRS{idVendor}=="[0-9a-f]\{4\}"' \
        'ATTRS{idProduct}=="[0-9a-f]\{4\}"' 'TAG+="uaccess"' 'ENV{ID_MM_DEVICE_IGNORE}="1"'; do
        echo "$line" | grep -q "$part" || echo "FAIL: no $part in: $line"
    done
done | grep . && failed=1
grep -n -E '(^|[ ,])(OWNER|GROUP|MODE)[:+]?=' "$rules" && bad "the rule changes a device's owner, group or mode"

# Each change below breaks the first rule as udev would not read it.
first=$(grep -n '^SUBSYSTEM' "$rules" | head -n 1 | cut -d: -f1)
for change in \
    's/ATTRS{idVendor}==/ATTRS{idVendor}=/' \
    's/TAG+=/TAGS+=/' \
    's/TAG+=/TAGX+=/' \
    's/, TAG+=/ TAG+=/' \
    's/="1"$/="1/' \
    's/ENV{ID_MM_DEVICE_IGNORE}/ENV/' \
    's/SUBSYSTEM==/SUBSYSTEM{tty}==/' \
    's/"tty"/tty/' \
    's/"uaccess"/"uaccess",/' \
    's/"uaccess"/"uaccess",,/' \
    's/TAG+=/GROUP=="dialout", TAG+=/' \
    's/SUBSYSTEM/subsystem/'; do
    sed "${first}${change}" "$rules" >"$dir/bad.rules"
    cmp -s "$rules" "$dir/bad.rules" && bad "the change $change changes nothing"
    sh "$check" "$dir/bad.rules" 2>/dev/null && bad "accepted after $change"
done
printf '# a comment alone\n\n' >"$dir/empty.rules"
sh "$check" "$dir/empty.rules" 2>/dev/null && bad "a file without a rule accepted"

[ "$failed" = 0 ] || exit 1
echo ok
