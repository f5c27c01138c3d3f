/*
 * Suggests a known name for a misspelt one. It runs a weighted edit distance against each
 * candidate and keeps the closest, then accepts it only under a limit that grows with the name's
 * length; didYouMean wraps that result into a message suffix.
 */
#include "app/NameSuggestion.h"

#include <algorithm>
#include <cctype>

namespace {
// Edit distance in half steps: a case-only change costs 1, any other edit 2.
int distance(const std::string& a, const std::string& b) {
    // Two rolling rows of the usual dynamic-programming table. Values are in half steps, so an
    // insertion or deletion costs 2. Example: "Camera" against "camera" gives 1.
    std::vector<int> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = int(j) * 2;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = int(i) * 2;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const char x = a[i - 1];
            const char y = b[j - 1];
            int change = 2;
            if (x == y)
                change = 0;
            else if (std::tolower(static_cast<unsigned char>(x)) ==
                     std::tolower(static_cast<unsigned char>(y)))
                change = 1;
            current[j] = std::min({previous[j] + 2, current[j - 1] + 2, previous[j - 1] + change});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}
}  // namespace

std::string nearestName(const std::string& wanted, const std::vector<std::string>& known) {
    if (wanted.size() > 200) return "";  // no one misspells at that length
    std::string best;
    int bestDistance = 0;
    for (const std::string& name : known) {
        if (name == wanted) continue;
        const int d = distance(wanted, name);
        // Strict less-than keeps the earliest of equally close names.
        if (best.empty() || d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    // Up to a third of the longer name may differ, and always two edits.
    const int longer = int(std::max(wanted.size(), best.size()));
    // Example: "materail" against "material" has two substituted letters, 4 half steps. The limit
    // is max(4, 16 / 3 = 5) = 5, so the name is suggested.
    const int limit = std::max(4, longer * 2 / 3);
    return !best.empty() && bestDistance <= limit ? best : "";
}

std::string didYouMean(const std::string& wanted, const std::vector<std::string>& known) {
    const std::string nearest = nearestName(wanted, known);
    return nearest.empty() ? "" : " (did you mean '" + nearest + "'?)";
}
