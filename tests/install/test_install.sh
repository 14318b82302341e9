#!/usr/bin/env bash
# test_install.sh <cmake> <build folder> <mime probe> <application id> <source folder> <version>
#
# Installs the program into a temporary prefix and checks what lands there, that
# the desktop finds its document types and folders in the databases built from
# it, that a second launch of the installed program hands its paths to the
# running one, and that the uninstall removes it all again. Everything happens
# under one temporary folder: HOME and the XDG folders point into it.
set -euo pipefail
cmake=$1 build=$2 probe=$3 id=$4 src=$5 version=$6

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zv-install.XXXXXX")
first=
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
prefix=$tmp/prefix
share=$prefix/share
export HOME=$tmp/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_DIRS=$share XDG_RUNTIME_DIR=$tmp/run
export QT_QPA_PLATFORM=offscreen
unset DESTDIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
need_file() {
    [ -f "$1" ] || fail "not installed: ${1#"$prefix"/}"
}
# The value of `key` in `[group]` of a desktop-entry style file.
value() {
    awk -v group="[$2]" -v key="$3" '
        /^\[/ { in_group = ($0 == group); next }
        in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}
expect_value() { # file group key expected
    local got
    got=$(value "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "${1#"$prefix"/}: [$2] $3 is '$got', expected '$4'"
}
expect_in_list() { # file group key item: item is one of the ;-separated values
    local got
    got=$(value "$1" "$2" "$3")
    case ";$got;" in
        *";$4;"*) ;;
        *) fail "${1#"$prefix"/}: [$2] $3 '$got' does not list '$4'" ;;
    esac
}
# Width and height of a PNG, from its header.
png_size() {
    local bytes
    bytes=$(od -An -tu1 -N24 "$1" | tr -s ' \n' ' ')
    set -- $bytes
    [ "$1 $2 $3 $4" = "137 80 78 71" ] || { echo "not-a-png"; return; }
    echo "$(((${17} << 24) + (${18} << 16) + (${19} << 8) + ${20}))x$(((${21} << 24) + (${22} << 16) + (${23} << 8) + ${24}))"
}

# 1. Install, as a user would for themselves (the component keeps the build
#    folder's install_manifest.txt for the user's own install).
if ! "$cmake" --install "$build" --prefix "$prefix" --component zorvane >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
manifest=$build/install_manifest_zorvane.txt

# 2. What lands there.
program=$prefix/bin/zorvane
[ -x "$program" ] && [ "$(head -c4 "$program" | od -An -c | tr -d ' ')" = "177ELF" ] ||
    fail "bin/zorvane is not an installed program"
desktop=$share/applications/$id.desktop
mime=$share/mime/packages/$id.xml
metainfo=$share/metainfo/$id.metainfo.xml
servicemenu=$share/kio/servicemenus/$id.desktop
fmaction=$share/file-manager/actions/$id.desktop
nemo=$share/nemo/actions/$id.nemo_action
for f in "$desktop" "$mime" "$metainfo" "$servicemenu" "$fmaction" "$nemo" \
    "$share/icons/hicolor/scalable/apps/$id.svg"; do
    need_file "$f"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ -f "$png" ]; then
        got=$(png_size "$png")
        [ "$got" = "${size}x${size}" ] || fail "${png#"$prefix"/} is $got"
    else
        fail "not installed: ${png#"$prefix"/}"
    fi
done
# KIO ignores a service menu outside the system folders that is not executable.
[ -f "$servicemenu" ] && [ "$(stat -c %a "$servicemenu")" = 755 ] ||
    fail "the service menu is not executable"

# 3. The entries say what the desktop and the file managers act on.
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate $id.desktop"
    expect_value "$desktop" "Desktop Entry" Exec "zorvane %F"
    expect_value "$desktop" "Desktop Entry" Icon "$id"
    for type in application/x-zorvane-profile application/x-zorvane-rule; do
        expect_in_list "$desktop" "Desktop Entry" MimeType "$type"
    done
    case ";$(value "$desktop" "Desktop Entry" MimeType);" in
        *";inode/directory;"*) fail "$id.desktop lists inode/directory: it would become the file manager" ;;
    esac
fi
if [ -f "$servicemenu" ]; then
    expect_value "$servicemenu" "Desktop Entry" Type Service
    expect_in_list "$servicemenu" "Desktop Entry" X-KDE-ServiceTypes KonqPopupMenu/Plugin
    expect_in_list "$servicemenu" "Desktop Entry" MimeType all/all
    expect_in_list "$servicemenu" "Desktop Entry" Actions rename
    expect_value "$servicemenu" "Desktop Action rename" Name "Rename with Zorvane"
    expect_value "$servicemenu" "Desktop Action rename" Exec "zorvane %F"
fi
if [ -f "$fmaction" ]; then
    expect_value "$fmaction" "Desktop Entry" Type Action
    expect_value "$fmaction" "Desktop Entry" Name "Rename with Zorvane"
    profile=$(value "$fmaction" "Desktop Entry" Profiles)
    profile=${profile%%;*}
    expect_in_list "$fmaction" "X-Action-Profile $profile" MimeTypes all/all
    expect_value "$fmaction" "X-Action-Profile $profile" Exec "zorvane %F"
fi
if [ -f "$nemo" ]; then
    expect_value "$nemo" "Nemo Action" Name "Rename with Zorvane"
    expect_value "$nemo" "Nemo Action" Exec "zorvane %F"
    expect_value "$nemo" "Nemo Action" Selection notnone
    expect_in_list "$nemo" "Nemo Action" Extensions any
fi
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $id.metainfo.xml"
    # The tree check also finds the desktop entry the metainfo launches.
    appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
    for element in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
        "<binary>zorvane</binary>" "<release version=\"$version\""; do
        grep -qF "$element" "$metainfo" || fail "the metainfo lacks $element"
    done
fi

# 4. The install built the prefix's databases; with the XDG folders pointed at
#    the prefix both extensions map to the program's types.
[ -f "$share/mime/mime.cache" ] || fail "the install did not build the MIME database"
update-mime-database "$share/mime" || fail "update-mime-database"
types=$(XDG_DATA_HOME=$tmp/empty "$probe" a.zvprofile B.ZVRULE)
grep -qx "a.zvprofile application/x-zorvane-profile .*application/xml.*" <<<"$types" ||
    fail "*.zvprofile: $types"
grep -qx "B.ZVRULE application/x-zorvane-rule .*application/xml.*" <<<"$types" ||
    fail "*.zvrule: $types"
for type in application/x-zorvane-profile application/x-zorvane-rule; do
    grep -qx "$type=.*$id.desktop;.*" "$share/applications/mimeinfo.cache" 2>/dev/null ||
        fail "the desktop entries' MIME index does not offer $id.desktop for $type"
done

# 4b. Installed for the user (the prefix as the user's data folder) beside a
#     file manager of the system that no list of the desktop pins: folders
#     still open in that file manager, the program's documents in the program.
system=$tmp/system/share
mkdir -p "$system/applications" "$tmp/no-pins"
cat >"$system/applications/standin-files.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Stand-in Files
Exec=true %U
MimeType=inode/directory;
ENTRY
update-desktop-database "$system/applications" || fail "update-desktop-database (stand-in file manager)"
default_for() {
    PATH="$prefix/bin:$PATH" XDG_DATA_HOME=$share XDG_DATA_DIRS=$system \
        XDG_CONFIG_HOME=$tmp/no-pins XDG_CONFIG_DIRS=$tmp/no-pins gio mime "$1" 2>&1 | sed -n 1p # sed reads it all: no broken pipe
}
if command -v gio >/dev/null; then
    got=$(default_for inode/directory)
    [[ "$got" == *": standin-files.desktop" ]] || fail "the default for folders is no longer the file manager: $got"
    got=$(default_for application/x-zorvane-profile)
    [[ "$got" == *": $id.desktop" ]] || fail "the default for profiles is not the program: $got"
else
    fail "gio is missing (Debian package libglib2.0-bin)"
fi

# 5. A second launch with paths (what the desktop entry and the file-manager
#    actions run) hands them to the running program and ends.
mkdir -p "$tmp/docs/folder"
: >"$tmp/docs/a file.txt"
"$program" >"$tmp/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/zorvane.socket" ] && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
if [ -S "$XDG_RUNTIME_DIR/zorvane.socket" ]; then
    rc=0
    (cd "$tmp/docs" && timeout 60 "$program" "a file.txt" "$tmp/docs/folder") >"$tmp/second.log" 2>&1 || rc=$?
    [ "$rc" = 0 ] || { cat "$tmp/second.log"; fail "a second launch did not hand its paths over (exit $rc)"; }
    kill -0 "$first" 2>/dev/null || fail "the running program ended"
else
    cat "$tmp/first.log"
    fail "the installed program does not listen for later launches"
fi
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
first=

# 6. The uninstall removes every installed file and the program's types.
if "$cmake" -DMANIFEST="$manifest" -P "$src/cmake/Uninstall.cmake" >"$tmp/uninstall.log" 2>&1; then
    while IFS= read -r f; do
        [ -e "$f" ] && fail "left by the uninstall: ${f#"$prefix"/}"
    done <"$manifest"
    left=$(find "$prefix" -name "*$id*")
    [ -z "$left" ] || fail "left by the uninstall: $left"
    types=$(XDG_DATA_HOME=$tmp/empty "$probe" a.zvprofile)
    grep -q "zorvane" <<<"$types" && fail "the MIME database still knows the types: $types"
    grep -q "$id" "$share/applications/mimeinfo.cache" 2>/dev/null &&
        fail "the desktop entries' MIME index still offers $id.desktop"
else
    cat "$tmp/uninstall.log"
    fail "the uninstall script failed"
fi

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "installed, checked and uninstalled under $prefix"
