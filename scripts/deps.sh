# Installs the Debian packages the build, the tests and the program need, when any is missing.
# Sourced by run.sh and test.sh.
PEL_PACKAGES=(
  g++ clang lld cmake ninja-build ccache pkg-config
  qt6-base-dev
  qt6-translations-l10n
  libsqlite3-dev libarchive-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth openbox libxcb1-dev
  python3-openpyxl
  poppler-utils
)

pel_ensure_packages() {
  local missing=()
  local p
  for p in "${PEL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

pel_configure_and_build() {
  local build_dir="$1"
  # Precompiled headers are cached safely only with these sloppiness settings.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  # Paths inside the checkout are hashed relative to it, so a second checkout reuses the cache.
  export CCACHE_BASEDIR="$PWD"
  # Clang compiles these sources in about a third of g++'s time (most of a cold build), with the same
  # warnings asked; PEL_CXX=g++ builds with g++ instead. A build folder made with another compiler is
  # configured afresh.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${PEL_BUILD_TYPE:-Debug}" \
    -DCMAKE_CXX_COMPILER="${PEL_CXX:-clang++}" >/dev/null
  cmake --build "$build_dir"
}
