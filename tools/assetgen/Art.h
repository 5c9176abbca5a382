#pragma once
// Picture makers. Each writes one PNG to `path`; everything it draws follows
// from its arguments, so the same arguments give the same bytes.

#include "tools/assetgen/Catalogue.h"

#include <string>
#include <vector>

namespace assetgen {

// Record art.
void MakePortrait(const Record& r, const std::string& path);
void MakeSplash(const Record& r, const std::string& path);
void MakeConstellation(const Record& r, int index, const std::string& path);

// Doll parts. Every part of every body shares one 512 x 768 canvas so the
// layers stack without offsets.
constexpr int kDollW = 512;
constexpr int kDollH = 768;
const std::vector<std::string>& DollPartNames();          // per-character parts
const std::vector<std::string>& DollDefaultNames();       // parts with a default picture
std::string BodyLayerName(int bodyType);                  // "baseAdult_TeenM", ...
void MakeDollPart(const Record& r, const std::string& part, const std::string& path);
// The default picture of a part; body layers use BodyLayerName names.
void MakeDollDefault(const std::string& part, const std::string& path);

// Interface art, by the name after "Assets/Art/UI/".
void MakeUi(const std::string& name, const std::string& path);

}  // namespace assetgen
