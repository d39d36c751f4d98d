# Debian packages the build, the tests and the demo need. Sourced by tools/test and tools/demo.
GAVRONA_PACKAGES=(
    cmake ninja-build g++ ccache pkg-config clang-format git
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libboost-dev libboost-thread-dev
    libpugixml-dev libcurl4-openssl-dev libzip-dev libssl-dev
    libutfcpp-dev libsqlite3-dev sqlite3 duktape-dev libcpp-httplib-dev libstb-dev libassimp-dev assimp-testmodels
    zip unzip curl libxml2-utils python3 node-typescript libx11-dev
)

# Installs whatever of GAVRONA_PACKAGES is missing.
gavrona_install_packages() {
    local missing=()
    local pkg
    for pkg in "${GAVRONA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}
