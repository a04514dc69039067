// The noise choice of JassResources.
#include "JassResources.h"

#include "SoundWords.h"

#include <cstdlib>

// Converts the noise names, the folder and the prefix to UTF-8 strings for pickNoiseFrom, with
// std::rand as the source of chance. path is overwritten even when the result is false.
bool JassResources::pickNoise(const wxString& prefix, wxString& path) const {
    std::vector<std::string> names;
    names.reserve(mNoises.size());
    for (const wxString& noise : mNoises) names.push_back(noise.utf8_string());
    std::string chosen;
    const bool found = pickNoiseFrom(names, mNoiseDir.utf8_string(), prefix.utf8_string(),
                                     [] { return std::rand(); }, chosen);
    path = wxString::FromUTF8(chosen);
    return found;
}
