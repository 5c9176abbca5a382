#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace assetgen {

// Lays out every picture under `root`/Assets/Art on pages written to `outDir`
// (contact_01.png, ...), each thumbnail labelled with its address. Returns the
// pages written.
std::vector<std::string> WriteContactSheets(const std::string& root, const std::string& outDir, std::ostream& progress);

}  // namespace assetgen
