#!/usr/bin/env bash
# Rewrites resources/BinaryData/FactoryPresets.zip and FactorySounds.zip from their generator
# (tests/engine/product/state/FactoryContent.cpp), which builds every preset and sound through the
# product's own preset classes. The archives are reproducible: the same sources give the same bytes.
# Then rebuilds the engine tests, whose FactoryContent tests check the embedded archives.
#   tools/presets/make-factory-content.sh            (build dir: build-presets-tool, or $BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build-presets-tool}
JOBS=${JOBS:-4} bash "$root/tools/build.sh" --target tests_engine
VELORIN_WRITE_FACTORY_CONTENT=1 "$root/tools/fresh-home" "$BUILD_DIR/tests/tests_engine" \
    --gtest_filter='FactoryContent.TheArchivesAreWhatTheGeneratorMakes'
# The archives are embedded resources: rebuild so that the program carries the new ones.
JOBS=${JOBS:-4} bash "$root/tools/build.sh" --target tests_engine
"$root/tools/fresh-home" "$BUILD_DIR/tests/tests_engine" --gtest_filter='FactoryContent.*'
