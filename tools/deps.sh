#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when any is missing.
# Usage: tools/deps.sh [test|run|screenshot|format|typesheet|bench|fuzz]
set -euo pipefail
mode=${1:-test}

pkgs=(
  build-essential cmake ninja-build ccache pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libtiff-dev
  libgif-dev libfreetype-dev libfontconfig-dev libcairo2-dev libxerces-c-dev libespeak-ng-dev
  python3-fonttools
  fonts-texgyre fonts-texgyre-math fonts-urw-base35 fonts-dejavu-core fonts-dejavu-extra
  fonts-liberation fonts-liberation2 fonts-stix
  # Small system fonts for text in other scripts, found through fontconfig when an
  # equation's font lacks a character: Japanese and Chinese (Droid Sans Fallback), Hangul (Bandal).
  fonts-droid-fallback fonts-alee
  ghostscript qpdf poppler-utils nodejs w3c-sgml-lib python3-sympy librsvg2-bin
  bison
  qt6-base-dev qt6-qpa-plugins libgl-dev libx11-dev libxcb1-dev
  # The DAMAGE extension's client library, with which bench_start sees a window's first picture.
  libxdamage-dev
)
# pdflatex, with which the tests compile the LaTeX documents the export writes;
# epstopdf, through which pdflatex places an EPS; headless Chromium, the
# browser engine that the consumer tests draw the SVG exports with.
if [ "$mode" = test ]; then
  pkgs+=(texlive-latex-base texlive-latex-recommended texlive-font-utils chromium-headless-shell)
  # The scripts a LaTeX document of the export loads for text in other
  # scripts: Cyrillic (T2A) and Greek (LGR) encodings, and CJK with one Song
  # face for Chinese and Japanese (the small Debian parts); Hangul is set in
  # TeX Live's Nanum Myeongjo face, which only texlive-lang-korean has.
  pkgs+=(texlive-lang-cyrillic texlive-lang-greek latex-cjk-common latex-cjk-chinese-arphic-gbsn00lp)
  pkgs+=(texlive-lang-korean)
  # The real-window scenarios (tests/e2e/): a virtual X server, X input, the X clipboard, screenshots.
  pkgs+=(xvfb xauth xdotool xclip x11-utils imagemagick)
  # A window manager with title bars, for the scenarios that place windows as a desktop would.
  pkgs+=(openbox)
  # The locale sources, from which a German locale (decimal comma) is made below.
  pkgs+=(locales)
  # Typing through keyboard layouts (setxkbmap) and through an input method: IBus with its
  # CangJie table engine on a private session bus.
  pkgs+=(x11-xkb-utils xkb-data ibus ibus-table ibus-table-cangjie5 dbus-daemon)
  # Not run by the tests: the processor load beside which the scenarios are run again and
  # again to show that they wait for states, not for time (tests/README.md).
  pkgs+=(stress-ng)
  # LLVM's linker, which links the checked test build's large executables faster.
  pkgs+=(lld)
fi
# tools/screenshot.sh runs the editor under a virtual X server and grabs its screen.
if [ "$mode" = screenshot ]; then
  pkgs+=(xvfb xauth x11-utils imagemagick)
fi
# tools/typesheet.sh sets its formulas with XeTeX beside the engine's drawing.
if [ "$mode" = typesheet ]; then
  pkgs+=(texlive-xetex texlive-latex-recommended)
fi
# pandoc, one of the MathML to LaTeX converters that bench/peers/mathml_peers.sh
# times beside ours (a large install, so only for that benchmark).
if [ "$mode" = bench ]; then
  pkgs+=(pandoc)
fi
if [ "$mode" = fuzz ]; then
  # The fuzz targets are built with clang and linked with its libFuzzer runtime.
  pkgs+=(clang libclang-rt-dev)
fi
if [ "$mode" = format ]; then
  pkgs+=(clang-format)
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# de_DE.UTF-8, a locale whose decimal point is a comma: the tests switch to it
# to check that every number the formats carry is written and read with a point.
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "The locale de_DE.UTF-8 could not be made"
fi

# npm comes with some Node.js builds and is a package of its own in Debian's.
if [ "$mode" = test ] && ! command -v npm >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi

# KaTeX, with which the conversion element tests check the LaTeX they write;
# kept outside the source tree (the tests look in QN_KATEX_DIR or here).
katex_prefix=${QN_KATEX_PREFIX:-$HOME/.cache/quillnote/node}
if [ "$mode" = test ] && [ ! -f "$katex_prefix/node_modules/katex/package.json" ] && command -v npm >/dev/null; then
  echo "Installing KaTeX into $katex_prefix"
  npm install --prefix "$katex_prefix" --no-audit --no-fund --silent katex@0.16 || echo "KaTeX could not be installed"
fi
# The AsciiMath input of MathJax, with which the QNF reader tests parse the AsciiMath they write;
# it brings the XML parser @xmldom/xmldom, with which they read the MathML KaTeX makes of their LaTeX.
if [ "$mode" = test ] && [ ! -f "$katex_prefix/node_modules/mathjax-full/package.json" ] && command -v npm >/dev/null; then
  npm install --prefix "$katex_prefix" --no-audit --no-fund --silent mathjax-full@3 || echo "mathjax-full could not be installed"
fi
# speech-rule-engine, the second reader of the spoken-text tests: it speaks the MathML
# export of the equations whose spoken text they check (mathjax-full brings it too).
if [ "$mode" = test ] && [ ! -f "$katex_prefix/node_modules/speech-rule-engine/package.json" ] && command -v npm >/dev/null; then
  npm install --prefix "$katex_prefix" --no-audit --no-fund --silent speech-rule-engine@4 || echo "speech-rule-engine could not be installed"
fi
# Temml, whose MathML the MathML reader tests import beside KaTeX's.
if [ "$mode" = test ] && [ ! -f "$katex_prefix/node_modules/temml/package.json" ] && command -v npm >/dev/null; then
  npm install --prefix "$katex_prefix" --no-audit --no-fund --silent temml@0.10 || echo "Temml could not be installed"
fi
# mathml-to-latex and mathml2latex, the MathML to LaTeX converters that the
# MathML peer benchmark (bench/peers/mathml_peers.sh) times beside ours.
if [ "$mode" = test ] && [ ! -f "$katex_prefix/node_modules/mathml-to-latex/package.json" ] && command -v npm >/dev/null; then
  npm install --prefix "$katex_prefix" --no-audit --no-fund --silent mathml-to-latex@1.8 || echo "mathml-to-latex could not be installed"
fi
if [ "$mode" = test ] && [ ! -f "$katex_prefix/node_modules/mathml2latex/package.json" ] && command -v npm >/dev/null; then
  npm install --prefix "$katex_prefix" --no-audit --no-fund --silent mathml2latex@1.1 || echo "mathml2latex could not be installed"
fi
