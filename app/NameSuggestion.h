#pragma once

#include <string>
#include <vector>

// The known name closest to a misspelt one: the smallest edit distance (a change of letter
// case alone counts as half an edit), if it is small for the name's length; "" otherwise.
std::string nearestName(const std::string& wanted, const std::vector<std::string>& known);

// " (did you mean 'x'?)" for the nearest known name, or "".
std::string didYouMean(const std::string& wanted, const std::vector<std::string>& known);
