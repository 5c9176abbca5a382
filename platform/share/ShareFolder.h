#pragma once
// The cache folder that share pictures are written to before they are handed
// over. Every share card writes its own file name, so the folder is trimmed
// after each write rather than left to grow with every card ever shared.

#include <cstddef>
#include <string>

namespace platform::share {

// Removes all but the `keep` most recently written share pictures of `dir`
// (files named "glimmerfold*.png"). Nothing else in the folder is touched,
// and a folder that cannot be read is left as it is.
void PruneSharePictures(const std::string& dir, std::size_t keep);

}  // namespace platform::share
