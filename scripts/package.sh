#!/bin/sh
# Builds the Debian package selvane_<version>-<revision>_amd64.deb into the top of the checkout.
# The program is built in ./build-deb with Debian's build flags (dpkg-buildflags, every hardening
# feature: fortify, stack protector, relro, bindnow, PIE), apart from the development build in
# ./build; only the program is built for it, tests and benchmarks are not packaged.
# Install it with: sudo apt-get install ./selvane_*.deb
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cd "$root"

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CFLAGS="$(dpkg-buildflags --get CFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS)"
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# CMake reads no CPPFLAGS: the preprocessor flags go with the compiler flags. Build type None
# adds no optimisation or debug flags of CMake's own to Debian's.
# shellcheck disable=SC2086
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None $launcher \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build build-deb --target selvane --parallel "$(nproc)" >&2
rm -rf build-deb/package
cpack --config build-deb/CPackConfig.cmake -B "$root/build-deb/package" >/dev/null
rm -f "$root"/selvane_*.deb
cp build-deb/package/selvane_*.deb "$root/"
ls "$root"/selvane_*.deb
