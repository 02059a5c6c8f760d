// The front end's packaged screens on the demo disc: one source per package
// under frontend/packages (a plain text list of objects, or for screens of
// groups and scripts a ".json" source in the in-race screens' form, see
// InGameScreenWriter.h, its "bundle" unused), written as package chunks (plain, or name
// hash and LZ container) into the front end's first bundle.
#pragma once

#include <string>
#include <vector>

#include "lib/FngWriter.h"

class BundleWriter;

namespace FrontendBundleWriter {

struct PackageSource {
    fng::Package package;
    bool compressed = false;
};

// Reads one source text; false with the reason in `error` for a line it does not know.
bool ParsePackageSource(const std::string& text, PackageSource& out, std::string& error);
// Every source of srcDir/frontend/<folder>, in name order.
bool ReadPackageSources(const std::string& srcDir, std::vector<PackageSource>& out, const char* folder = "packages");
// The payload of a compressed package chunk: the name hash, then the LZ container.
fng::Bytes CompressedPackagePayload(const PackageSource& source);
// Adds the demo font's chunk (first in a bundle, so that its data lies
// word-aligned); false when its source is refused.
bool AddDemoFont(BundleWriter& bundle, const std::string& srcDir);
// Writes the bundle of the sources to `path`; false when a source or the file fails.
bool WriteFrontendBundle(const std::string& path, const std::string& srcDir);
// Adds the packages of srcDir/frontend/global (those start-up pushes before the
// front end's bundles load) to the global bundle; false when a source fails.
bool AddGlobalPackages(BundleWriter& bundle, const std::string& srcDir);

}  // namespace FrontendBundleWriter
