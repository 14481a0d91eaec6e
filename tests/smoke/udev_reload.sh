#!/bin/sh
# The package's postinst and postrm make a running udev reload its rules and
# look at the tty devices again; they leave a udev that does not answer, or
# no udev at all, alone; and they end well whatever udevadm does. udevadm is
# a stand-in here that writes down how it was called.
#   udev_reload.sh POSTINST POSTRM
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

# $1: what the stand-in does: "running" answers everything, "stopped" fails
# the ping, "failing" answers the ping and fails the rest, "none" is no
# udevadm at all.
stand_in() {
    rm -rf "$dir/bin"
    mkdir "$dir/bin"
    for tool in sh cat rm; do
        ln -s "$(command -v $tool)" "$dir/bin/$tool"
    done
    [ "$1" = none ] && return
    cat >"$dir/bin/udevadm" <<STUB
#!/bin/sh
echo "\$*" >>"$dir/calls"
case "$1:\$*" in
running:*) exit 0 ;;
stopped:*--ping*) echo "Failed to connect to udev daemon" >&2; exit 1 ;;
failing:*--ping*) exit 0 ;;
*) echo "udevadm failed" >&2; exit 1 ;;
esac
STUB
    chmod +x "$dir/bin/udevadm"
}

reload='control --ping --timeout=10
control --reload-rules
trigger --subsystem-match=tty --action=change'
ping_only='control --ping --timeout=10'

for script in "$@"; do
    for case in "running:$reload" "stopped:$ping_only" "failing:$reload" "none:"; do
        udev=${case%%:*}
        expected=${case#*:}
        stand_in "$udev"
        rm -f "$dir/calls"
        : >"$dir/calls"
        if ! PATH="$dir/bin" /bin/sh "$script" configure >"$dir/out" 2>&1; then
            echo "FAIL: $(basename "$script") with udev $udev failed: $(cat "$dir/out")"
            failed=1
        fi
        if [ "$(cat "$dir/calls")" != "$expected" ]; then
            echo "FAIL: $(basename "$script") with udev $udev called udevadm as:"
            cat "$dir/calls"
            failed=1
        fi
        if [ -s "$dir/out" ]; then
            echo "FAIL: $(basename "$script") with udev $udev printed: $(cat "$dir/out")"
            failed=1
        fi
    done
done

[ "$failed" = 0 ] || exit 1
echo ok
