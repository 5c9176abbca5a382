#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace assetgen {

// Lays out every picture under `root`/Assets/Art on pages written to `outDir`
// (contact_01.png, ...), each thumbnail labelled with its address. Returns the
// pages written.
std::vector<std::string> WriteContactSheets(const std::string& root, const std::string& outDir, std::ostream& progress);

struct Record;
// Pages of assembled dolls (dolls_01.png, ...): every character's part
// pictures stacked in rig order, hair and skin tinted with its colours, the
// way the game shows them.
std::vector<std::string> WriteDollSheets(const std::string& root, const std::vector<Record>& records,
                                         const std::string& outDir, std::ostream& progress);

// One page of every character's portrait (portraits.png) and one of every
// weapon's (weapons.png, a row per kind, rarity rising along it), each
// labelled with its name: the sheets to judge whether the cast looks like
// distinct people and the arsenal like distinct things.
std::vector<std::string> WriteCastSheets(const std::string& root, const std::vector<Record>& records,
                                         const std::string& outDir, std::ostream& progress);

}  // namespace assetgen
