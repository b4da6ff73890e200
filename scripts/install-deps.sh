#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks use.
# Idempotent: packages already present are skipped; safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain and test tools
  build-essential cmake ninja-build pkg-config git clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format python3
  # designer: Qt 6 Widgets, Network, Svg, Test, LinguistTools
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # Qt's own catalogues (standard buttons and dialogs in the interface language)
  qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  # runtime: drawing, text, images, script, database, JSON, network, device I/O, desktop window
  libcairo2-dev libfreetype-dev liblodepng-dev libgif-dev liblua5.4-dev lua5.4
  libsqlite3-dev libcjson-dev libboost-dev libdrm-dev libsdl2-dev zlib1g-dev libssl-dev
  # the web mirror benchmark's DEFLATE comparison
  libdeflate-dev
  # fonts: built-in toolkit fonts, symbols, the designer's CJK texts, the default project font
  fonts-dejavu-core fonts-font-awesome fonts-noto-cjk fonts-wqy-microhei
  # the toast glyphs of the designer
  fonts-noto-color-emoji
  # cutting the icon outlines from the symbol font (scripts/make-icons.py)
  python3-fonttools
  # headless GUI checks and screenshots
  xvfb xauth x11-utils imagemagick openbox xdotool
  # the web mirror's page in a real browser (tests/webmirror_browser)
  chromium nodejs
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: run as root (or install sudo)" >&2; exit 1
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Debian's nodejs comes without npm; a Node from elsewhere brings its own, which the npm
# package would conflict with.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, exactly as the lock file pins it (checked against its hash); it
# drives Debian's Chromium, so no browser is downloaded.
browser_test="$(dirname "$0")/../tests/webmirror_browser"
want=$(sed -n 's/.*"playwright-core": "\(.*\)".*/\1/p' "$browser_test/package.json" | head -n 1)
have=$(sed -n 's/.*"version": "\(.*\)".*/\1/p' "$browser_test/node_modules/playwright-core/package.json" 2>/dev/null | head -n 1 || true)
if [ "$want" != "$have" ]; then
  echo "install-deps: npm ci in tests/webmirror_browser (playwright-core $want)"
  (cd "$browser_test" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
fi
