# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs when any of them is missing.
ZV_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libicu-dev libexiv2-dev libtag1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  desktop-file-utils appstream shared-mime-info libglib2.0-bin
  clang-format
)

zv_install_missing() {
  local missing=()
  for p in "${ZV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# zv_build <root> [build folder] [cmake arguments...]: configures and builds;
# ZV_TARGETS, when set, names the only targets to build. Warnings are errors
# when ZV_WERROR=ON (CI sets it).
zv_build() {
  local root="$1" dir="${2:-$1/build}"
  shift $(($# < 2 ? $# : 2))
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_WERROR="${ZV_WERROR:-OFF}" "$@" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$dir" --parallel "$(nproc)" ${ZV_TARGETS:+--target $ZV_TARGETS}
}
