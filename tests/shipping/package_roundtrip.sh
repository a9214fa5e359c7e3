#!/usr/bin/env bash
# The Debian package from end to end: cpack builds it, lintian finds no error in it, dpkg -i
# installs it, the installed vst3host lists and processes through the installed bundle with an
# installed preset, dpkg --purge removes it, and nothing it brought is left behind.
# Needs root and dpkg: exits 77 (skipped) without them.
#   package_roundtrip.sh BUILD_DIR CPACK VERSION PRESET_TEST VENDOR
set -euo pipefail
build="$1" cpack="$2" version="$3" preset_test="$4" vendor="$5"

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null; then
    echo "skipped: installing a package needs root and dpkg"
    exit 77
fi
if ! command -v dpkg-shlibdeps >/dev/null || ! command -v lintian >/dev/null; then
    echo "skipped: building and checking the package needs scripts/install-deps package"
    exit 77
fi
if dpkg-query -W -f='${Status}' rumblet 2>/dev/null | grep -q "ok installed"; then
    echo "rumblet is installed on this machine already; remove it first (dpkg --purge rumblet)"
    exit 1
fi

work="$(mktemp -d)"
installed=false
cleanup() {
    if $installed; then dpkg --purge rumblet >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Another dpkg or apt may hold the lock for a while; wait for it instead of failing.
dpkg_waiting() {
    local attempt output
    for attempt in $(seq 1 60); do
        if output="$(dpkg "$@" 2>&1)"; then return 0; fi
        grep -qi "lock" <<<"$output" || { echo "$output" >&2; return 1; }
        sleep 5
    done
    echo "dpkg $*: the dpkg lock stayed taken" >&2
    return 1
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb="$work/package/rumblet_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/package")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
lintian --fail-on error "$deb" || fail "lintian reports errors"

# Paths of the package that the system did not have before: all must be gone again after.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/$')
new_paths=()
for path in "${paths[@]}"; do [ -e "$path" ] || new_paths+=("$path"); done

dpkg_waiting -i "$deb"
installed=true

bundle=/usr/lib/vst3/rumblet.vst3
presets="/usr/share/vst3/presets/$vendor/rumblet"
[ "$(/usr/bin/vst3host --version)" = "vst3host $version" ] || fail "vst3host --version"
/usr/bin/vst3host info "$bundle" >"$work/info.txt"
grep -q '"rumblet"' "$work/info.txt" || fail "info lists no rumblet class: $(cat "$work/info.txt")"
[ -f "$bundle/Contents/Resources/moduleinfo.json" ] || fail "no moduleinfo.json in $bundle"
[ -f /usr/share/man/man1/vst3host.1.gz ] || fail "no man page"
# The LV2 bundle where hosts look by default, found by lilv without LV2_PATH.
[ -f /usr/lib/lv2/rumblet.lv2/manifest.ttl ] || fail "no LV2 bundle in /usr/lib/lv2"
# Its editor, with the description and images it reads from the bundle.
for file in rumblet_ui.so resources/plug.uidesc resources/knob.png; do
    [ -f "/usr/lib/lv2/rumblet.lv2/$file" ] || fail "no $file in the LV2 bundle"
done
if command -v lv2ls >/dev/null; then
    env -u LV2_PATH lv2ls | grep -q '/lv2/rumblet$' || fail "lv2ls lists no rumblet"
fi

# The installed preset through the installed bundle: the same state as the build's.
/usr/bin/vst3host generate "$work/in.wav" --seconds 0.5
/usr/bin/vst3host process "$bundle" "$work/in.wav" "$work/out.wav" \
    --preset "$presets/Bass Boost.vstpreset" --save-state "$work/installed.state"
[ -s "$work/out.wav" ] || fail "no processed audio"
"$build/bin/vst3host" process "$build/rumblet.vst3" "$work/in.wav" "$work/built.wav" \
    --preset "$build/presets/Bass Boost.vstpreset" --save-state "$work/built.state"
cmp "$work/installed.state" "$work/built.state" || fail "the installed preset loads differently"
RUMBLET_PRESET_DIR="$presets" "$preset_test" >"$work/presets.log" 2>&1 ||
    fail "installed presets: $(cat "$work/presets.log")"

dpkg_waiting --purge rumblet
installed=false
if dpkg-query -W -f='${Status}' rumblet 2>/dev/null | grep -q "ok installed"; then
    fail "rumblet still installed after dpkg --purge"
fi
for path in "${new_paths[@]}"; do
    [ ! -e "$path" ] || fail "left behind: $path"
done
echo "installed, used and removed $(basename "$deb"); ${#new_paths[@]} new paths, none left"
