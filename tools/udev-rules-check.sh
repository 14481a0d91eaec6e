#!/bin/sh
# Checks that udev accepts a rules file: every line a comment, blank, or
# KEY op "value" pairs separated by commas, each key one udev knows and its
# operator one the key takes. Where this system's udevadm can say more, it
# is asked too: `udevadm verify` (systemd 254 on), else, for a file installed
# where udev reads it, `udevadm test` on a tty device, whose log names any
# line of the file udev could not read.
#   tools/udev-rules-check.sh FILE
set -eu

[ $# = 1 ] || {
    echo "usage: $0 FILE" >&2
    exit 2
}
file=$1
[ -r "$file" ] || {
    echo "$file: cannot be read" >&2
    exit 1
}

awk '
function fail(why) {
    printf "%s:%d: %s: %s\n", FILENAME, FNR, why, $0 > "/dev/stderr"
    bad = 1
}
# Keys that only compare, keys that only assign, keys that do either; keys
# that take a {name}.
BEGIN {
    split("ACTION DEVPATH KERNEL KERNELS SUBSYSTEM SUBSYSTEMS DRIVER DRIVERS ATTRS TAGS CONST RESULT TEST", m, " ")
    for (i in m) compares[m[i]] = 1
    split("OWNER GROUP MODE RUN LABEL GOTO OPTIONS SECLABEL", a, " ")
    for (i in a) assigns[a[i]] = 1
    split("NAME SYMLINK ATTR SYSCTL ENV TAG PROGRAM IMPORT", e, " ")
    for (i in e) either[e[i]] = 1
    split("ATTR ATTRS SYSCTL ENV CONST TEST RUN IMPORT SECLABEL", b, " ")
    for (i in b) braced[b[i]] = 1
}
{
    rest = $0
    sub(/^[ \t]+/, "", rest)
    if (rest == "" || substr(rest, 1, 1) == "#") next
    for (;;) {
        if (!match(rest, /^[A-Z_]+/)) { fail("no key"); next }
        key = substr(rest, 1, RLENGTH)
        rest = substr(rest, RLENGTH + 1)
        if (!(key in compares) && !(key in assigns) && !(key in either)) { fail("unknown key " key); next }
        if (match(rest, /^[{][^{}"]+[}]/)) {
            if (!(key in braced)) { fail(key " takes no {name}"); next }
            rest = substr(rest, RLENGTH + 1)
        } else if ((key in braced) && key != "RUN" && key != "IMPORT" && key != "TEST") {
            fail(key " needs a {name}")
            next
        }
        sub(/^[ \t]*/, "", rest)
        if (!match(rest, /^(==|!=|\+=|-=|:=|=)/)) { fail("no operator after " key); next }
        op = substr(rest, 1, RLENGTH)
        rest = substr(rest, RLENGTH + 1)
        if (key in compares && op != "==" && op != "!=") { fail(key " only compares"); next }
        if (key in assigns && (op == "==" || op == "!=")) { fail(key " only assigns"); next }
        sub(/^[ \t]*/, "", rest)
        if (substr(rest, 1, 1) != "\"") { fail("value of " key " not in double quotes"); next }
        # The value up to its closing quote; a backslash escapes the next character.
        i = 2
        while (i <= length(rest) && substr(rest, i, 1) != "\"")
            i += substr(rest, i, 1) == "\\" ? 2 : 1
        if (i > length(rest)) { fail("value of " key " not closed"); next }
        rest = substr(rest, i + 1)
        sub(/^[ \t]*/, "", rest)
        if (rest == "") break
        if (substr(rest, 1, 1) != ",") { fail("no comma after the value of " key); next }
        rest = substr(rest, 2)
        sub(/^[ \t]*/, "", rest)
        if (rest == "") { fail("comma at the end"); next }
    }
    rules++
}
END {
    if (bad) exit 1
    if (!rules) {
        printf "%s: no rule\n", FILENAME > "/dev/stderr"
        exit 1
    }
}' "$file"

if command -v udevadm >/dev/null 2>&1; then
    if udevadm verify --help >/dev/null 2>&1; then
        udevadm verify "$file"
    else
        case "$(dirname "$(readlink -f "$file")")" in
        /usr/lib/udev/rules.d | /lib/udev/rules.d | /etc/udev/rules.d | /run/udev/rules.d)
            tty=$(ls /sys/class/tty 2>/dev/null | head -n 1)
            if [ -n "$tty" ]; then
                # udev's complaints about a rules file start "<file>:<line>".
                log=$(udevadm test --action=add "/sys/class/tty/$tty" 2>&1 || true)
                complaints=$(echo "$log" | grep -E "$(basename "$file" | sed 's/[.]/[.]/g'):[0-9]" || true)
                if [ -n "$complaints" ]; then
                    echo "udevadm test: $complaints" >&2
                    exit 1
                fi
            fi
            ;;
        esac
    fi
fi
